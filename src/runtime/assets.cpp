/*
 * Turns JSON text into sprites, paths, sound lengths and translations, and answers lookups and
 * geometry questions about them. load() walks the asset folder and hands each file's text to the
 * matching add_ method. Sprite tables and texts go first to a quick reader that only accepts or
 * declines; what it declines is read again from the start by the general parser, which accepts it
 * or throws AssetError naming the file and place. Both ways must give equal results for the same
 * text. Path segments are measured on reading, while a plain texts file is only checked and
 * becomes a table at its first lookup.
 */
#include "runtime/assets.h"

#include "runtime/same_maths.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "runtime/json_file.h"
#include "runtime/plain_json.h"

namespace carom {

using nlohmann::json;
namespace fs = std::filesystem;

Shape Sprite::place(const Transform& t) const {
  Shape s;
  place(t, s);
  return s;
}

// Refills a shape the caller may reuse: both counts go back to zero first, or the parts of the
// last placing would stay in. finish() comes after the last part is added.
void Sprite::place(const Transform& t, Shape& s) const {
  s.quads.count = 0;
  s.disks.count = 0;
  for (const auto& b : boxes) {
    const Vec2 corners[4] = {{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}};
    Quad q;
    // Corners are taken relative to the origin before the transform, so with an origin of x = 10 a
    // box from 10 to 30 is transformed as 0 to 20.
    for (int i = 0; i < 4; ++i) q.p[i] = t.apply(corners[i] - origin);
    s.quads.push_back(q);
  }
  for (const auto& d : disks) {
    // A disk stays a disk under uneven scaling: its radius grows by the mean of the two scales,
    // signs dropped so that mirroring does not shrink it. Scales of -2 and 1 give 1.5 times the
    // radius.
    const double scale = (std::abs(t.xscale()) + std::abs(t.yscale())) / 2;
    s.disks.push_back({t.apply(Vec2{d.cx, d.cy} - origin), d.r * scale});
  }
  s.finish();
}

// The farthest point of a box from any origin is one of its corners, so testing the four is
// enough. A box 0, 0, 3, 4 with its origin at 0, 0 reaches 5; a sprite with no parts reaches 0.
double Sprite::reach() const {
  double r = 0;
  for (const auto& b : boxes) {
    for (const Vec2 c : {Vec2{b.left, b.top}, Vec2{b.right, b.top}, Vec2{b.right, b.bottom}, Vec2{b.left, b.bottom}}) {
      r = std::max(r, same::length(c.x - origin.x, c.y - origin.y));
    }
  }
  // A disk's farthest point lies beyond its centre: a centre 5 away with radius 2 reaches 7.
  for (const auto& d : disks) r = std::max(r, same::length(d.cx - origin.x, d.cy - origin.y) + std::fabs(d.r));
  return r;
}

// Kept lengths are used only when there is one for each segment; otherwise the length is worked
// out from the points. The remainder wraps the closing segment of a closed path back to point 0.
double Path::segment(size_t i) const {
  if (segments_.size() == segment_count()) return segments_[i];
  const Vec2 a = points[i], b = points[(i + 1) % points.size()];
  return same::length(b.x - a.x, b.y - a.y);
}

void Path::measure() {
  // Clearing first matters: segment() would otherwise hand back the old lengths. While the loop
  // runs the list is shorter than the segment count, so each length is computed afresh.
  segments_.clear();
  for (size_t i = 0; i < segment_count(); ++i) segments_.push_back(segment(i));
}

// Points (0,0), (3,0), (3,4) give 3 + 4 = 7 when open and 12 when closed, the way back adding 5.
// Fewer than two points give 0.
double Path::length() const {
  double len = 0;
  for (size_t i = 0; i < segment_count(); ++i) len += segment(i);
  return len;
}

// Walks the segments, taking each length off the wanted distance until the rest falls inside one.
// With open segments of 3 and 4 and a total of 7, fraction 0.5 wants 3.5: the first leaves 0.5,
// which is 0.125 of the way along the second. `total` must be this path's length(), or the
// fraction is measured against the wrong distance.
Vec2 Path::at(double fraction, double total) const {
  if (points.empty()) return {};
  // A closed path runs back to its first point.
  const size_t n = segment_count();
  auto pt = [&](size_t i) { return points[i % points.size()]; };
  // A path whose points all coincide has no length to divide, so it stays at its first point.
  if (total <= 0 || fraction <= 0) return pt(0);
  // pt(n) is the last point of an open path; on a closed one n equals the number of points and
  // wraps to the first.
  if (fraction >= 1) return pt(n);
  double want = fraction * total;
  if (segments_.size() == n) {
    // Measured (a path followed every frame): the same steps over the kept
    // lengths, and the closing segment's end found without a division.
    const double* seg = segments_.data();
    const Vec2* p = points.data();
    const size_t count = points.size();
    for (size_t i = 0; i < n; ++i) {
      // The test for a positive length passes over repeated points, whose segment of 0 would
      // otherwise be a divisor.
      if (want <= seg[i] && seg[i] > 0) {
        const Vec2 a = p[i], b = p[i + 1 < count ? i + 1 : 0];
        return a + (b - a) * (want / seg[i]);
      }
      want -= seg[i];
    }
    // Reached when rounding leaves a little distance over after the last segment.
    return pt(n);
  }
  // Not measured: the same walk, with a square root for each segment passed. Keep its steps in
  // line with the loop above, so that measuring a path does not change where its points fall.
  for (size_t i = 0; i < n; ++i) {
    const double seg = segment(i);
    if (want <= seg && seg > 0) return pt(i) + (pt(i + 1) - pt(i)) * (want / seg);
    want -= seg;
  }
  return pt(n);
}

// The pointer leads into the map's own node, so adding other sprites leaves it valid; it ends with
// this Assets.
const Sprite* Assets::sprite(const std::string& name) const {
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : &it->second;
}

const Path* Assets::path(const std::string& name) const {
  auto it = paths.find(name);
  return it == paths.end() ? nullptr : &it->second;
}

namespace {

constexpr long long kMaxSoundFrames = 60LL * 60 * 60;  // an hour
// Both limits fit an int, which the casts in whole() and plain_whole() depend on.
constexpr double kMaxSpriteSize = 100000, kMaxFrames = 10000;

double num(const json& j, const std::string& file, const std::string& where) {
  if (!j.is_number()) throw AssetError(file + ": " + where + ": expected a number");
  return j.get<double>();
}

// A whole number from `lo` to `hi`.
int whole(const json& j, const std::string& file, const std::string& where, double lo, double hi) {
  const double v = num(j, file, where);
  // The range is tested before the cast, since turning a double outside int's range into an int is
  // undefined. Written as a negation, the test refuses NaN too. 3.0 passes and 3.5 does not.
  if (!(v >= lo && v <= hi) || v != std::floor(v)) {
    throw AssetError(file + ": " + where + ": expected a whole number from " + std::to_string(static_cast<int>(lo)) +
                     " to " + std::to_string(static_cast<int>(hi)));
  }
  return static_cast<int>(v);
}

// Width and height are required; the other fields keep their defaults when absent. An absent shape
// means the whole image, but an empty list means no contact parts at all.
Sprite read_sprite(const std::string& file, const std::string& name, const json& j) {
  const std::string where = "sprite \"" + name + "\"";
  if (!j.is_object()) throw AssetError(file + ": " + where + ": expected an object");
  Sprite s;
  s.name = name;
  // Checked before the reads below, because indexing a const json object with a missing key is
  // undefined.
  for (const char* k : {"width", "height"}) {
    if (!j.contains(k)) throw AssetError(file + ": " + where + ": missing field \"" + k + "\"");
  }
  s.width = whole(j["width"], file, where + ".width", 0, kMaxSpriteSize);
  s.height = whole(j["height"], file, where + ".height", 0, kMaxSpriteSize);
  if (j.contains("origin")) {
    const auto& o = j["origin"];
    if (!o.is_array() || o.size() != 2) throw AssetError(file + ": " + where + ".origin: expected [x, y]");
    s.origin = {num(o[0], file, where + ".origin"), num(o[1], file, where + ".origin")};
  }
  if (j.contains("frames")) s.frames = whole(j["frames"], file, where + ".frames", 1, kMaxFrames);
  if (j.contains("shape")) {
    const auto& sh = j["shape"];
    if (!sh.is_array()) throw AssetError(file + ": " + where + ".shape: expected an array");
    for (size_t i = 0; i < sh.size(); ++i) {
      const std::string w = where + ".shape[" + std::to_string(i) + "]";
      const auto& part = sh[i];
      // Where a part has both keys, a well-formed box wins and the disk is ignored. The quick
      // reader declines such a part, so the choice is made here alone.
      if (part.contains("box") && part["box"].is_array() && part["box"].size() == 4) {
        const auto& b = part["box"];
        s.boxes.push_back({num(b[0], file, w), num(b[1], file, w), num(b[2], file, w), num(b[3], file, w)});
      } else if (part.contains("disk") && part["disk"].is_array() && part["disk"].size() == 3) {
        const auto& d = part["disk"];
        s.disks.push_back({num(d[0], file, w), num(d[1], file, w), num(d[2], file, w)});
      } else {
        throw AssetError(file + ": " + w + ": expected {\"box\": [l, t, r, b]} or {\"disk\": [x, y, r]}");
      }
    }
  } else {
    s.boxes.push_back({0, 0, static_cast<double>(s.width), static_cast<double>(s.height)});
  }
  // The limit holds for boxes and disks separately, not for their sum.
  if (s.boxes.size() > Shape::kMaxParts || s.disks.size() > Shape::kMaxParts) {
    throw AssetError(file + ": " + where + ".shape: at most " + std::to_string(Shape::kMaxParts) +
                     " boxes and as many disks");
  }
  return s;
}

Path read_path(const std::string& file, const std::string& name, const json& j) {
  Path p;
  p.name = name;
  if (!j.is_object() || !j.contains("points") || !j["points"].is_array()) {
    throw AssetError(file + ": expected an object with \"points\": [[x, y], ...]");
  }
  const auto& pts = j["points"];
  for (size_t i = 0; i < pts.size(); ++i) {
    const std::string w = "points[" + std::to_string(i) + "]";
    if (!pts[i].is_array() || pts[i].size() != 2) throw AssetError(file + ": " + w + ": expected [x, y]");
    p.points.push_back({num(pts[i][0], file, w), num(pts[i][1], file, w)});
  }
  if (p.points.size() < 2) throw AssetError(file + ": a path needs at least two points");
  if (j.contains("closed")) {
    if (!j["closed"].is_boolean()) throw AssetError(file + ": closed: expected true or false");
    p.closed = j["closed"].get<bool>();
  }
  // Measured last: the points give the lengths, and `closed` decides whether there is a closing
  // segment.
  p.measure();
  return p;
}

}  // namespace

namespace {

// A list of `n` numbers in brackets.
bool plain_numbers(plain::Reader& r, double* out, size_t n) {
  // On false the reader has moved on and `out` may be partly filled, so callers give up the whole
  // text.
  if (!r.take('[')) return false;
  for (size_t i = 0; i < n; ++i) {
    if ((i > 0 && !r.take(',')) || !r.number(out[i])) return false;
  }
  return r.take(']');
}

// The same test as whole(), with false in place of a message. The two must change together, or a
// table would be judged differently by the two readers.
bool plain_whole(plain::Reader& r, double lo, double hi, int& out) {
  double v = 0;
  if (!r.number(v) || !(v >= lo && v <= hi) || v != std::floor(v)) return false;
  out = static_cast<int>(v);
  return true;
}

// One sprite, all of its fields known and each once, its checks met.
bool read_plain_sprite(plain::Reader& r, std::string& key, Sprite& s) {
  // One bit for each field, so that several can be asked for at once, as the width and height are
  // below.
  enum : unsigned { kWidth = 1, kHeight = 2, kOrigin = 4, kFrames = 8, kShape = 16 };
  plain::Fields seen;
  // One part of the contact shape: a box or a disk.
  auto part = [&](const std::string& k) {
    double v[4];
    if (k == "box" && plain_numbers(r, v, 4)) {
      s.boxes.push_back({v[0], v[1], v[2], v[3]});
      return true;
    }
    if (k == "disk" && plain_numbers(r, v, 3)) {
      s.disks.push_back({v[0], v[1], v[2]});
      return true;
    }
    return false;
  };
  const bool read = r.object(key, [&](const std::string& k) {
    if (k == "width") return seen.once(kWidth) && plain_whole(r, 0, kMaxSpriteSize, s.width);
    if (k == "height") return seen.once(kHeight) && plain_whole(r, 0, kMaxSpriteSize, s.height);
    if (k == "frames") return seen.once(kFrames) && plain_whole(r, 1, kMaxFrames, s.frames);
    if (k == "origin") {
      double o[2];
      if (!seen.once(kOrigin) || !plain_numbers(r, o, 2)) return false;
      s.origin = {o[0], o[1]};
      return true;
    }
    // An unknown field declines the sprite, leaving the general parser to ignore it or complain.
    // The parts below read into the same `key` string, so `k` should not be relied on after this
    // line.
    if (k != "shape" || !seen.once(kShape) || !r.take('[')) return false;
    if (!r.next_is(']')) {
      // Each part an object of one member.
      do {
        size_t members = 0;
        // The count is needed twice: inside to stop at a second member, and after to refuse an
        // empty object, for which the callback never runs.
        if (!r.object(key, [&](const std::string& p) { return ++members == 1 && part(p); }) || members != 1) {
          return false;
        }
      } while (r.take(','));
    }
    return r.take(']');
  });
  if (!read || !seen.has(kWidth | kHeight)) return false;
  // The default box waits until the whole object is read, as width and height may come in any
  // order.
  if (!seen.has(kShape)) s.boxes.push_back({0, 0, static_cast<double>(s.width), static_cast<double>(s.height)});
  return s.boxes.size() <= Shape::kMaxParts && s.disks.size() <= Shape::kMaxParts;
}

}  // namespace

// Gives no reason when it declines; nothing read so far is kept, and the caller starts over with
// the general parser.
std::optional<std::map<std::string, Sprite>> read_plain_sprites(const std::string& text) {
  plain::Reader r(text);
  std::map<std::string, Sprite> table;
  std::string name, key;
  if (!r.take('{')) return std::nullopt;
  if (!r.next_is('}')) {
    do {
      if (!r.string(name) || !r.take(':')) return std::nullopt;
      Sprite s;
      s.name = name;
      // emplace fails on a name already in this table, so a sprite written twice is declined too.
      if (!read_plain_sprite(r, key, s) || !table.emplace(name, std::move(s)).second) return std::nullopt;
    } while (r.take(','));
  }
  // Text after the closing brace also declines the table.
  if (!r.take('}') || !r.at_end()) return std::nullopt;
  return table;
}

std::map<std::string, Sprite> parse_sprites(const std::string& text, const std::string& file) {
  const json table = parse_json_text(text, file);
  if (!table.is_object()) throw AssetError(file + ": expected an object of sprites");
  std::map<std::string, Sprite> out;
  for (const auto& [name, j] : table.items()) out[name] = read_sprite(file, name, j);
  return out;
}

void Assets::add_sprite_table(const std::string& text, const std::string& file) {
  if (auto read = read_plain_sprites(text)) {
    // All names are checked before any is added, so a clash leaves the sprites as they were.
    // merge() would not report it: it quietly leaves a clashing entry behind.
    for (const auto& [name, _] : *read) {
      if (sprites.count(name)) throw AssetError(file + ": sprite \"" + name + "\" is defined in another table too");
    }
    sprites.merge(*read);
    return;
  }
  const json table = parse_json_text(text, file);
  if (!table.is_object()) throw AssetError(file + ": expected an object of sprites");
  for (const auto& [name, j] : table.items()) {
    if (sprites.count(name)) throw AssetError(file + ": sprite \"" + name + "\" is defined in another table too");
    // Added one at a time, so sprites ahead of a bad one are already in when this throws.
    sprites[name] = read_sprite(file, name, j);
  }
}

void Assets::add_path(const std::string& text, const std::string& file, const std::string& name) {
  // The file is read before the map is touched, so a fault leaves no empty entry. A path of the
  // same name is replaced.
  paths[name] = read_path(file, name, parse_json_text(text, file));
}

void Assets::add_sound_table(const std::string& text, const std::string& file) {
  const json table = parse_json_text(text, file);
  if (!table.is_object()) throw AssetError(file + ": expected an object of sounds");
  for (const auto& [name, j] : table.items()) {
    // Only a JSON integer will do: 60 is taken and 60.0 refused, unlike the whole numbers of a
    // sprite. The upper limit also makes the int below wide enough.
    if (!j.is_object() || !j.contains("frames") || !j["frames"].is_number_integer() || j["frames"].get<long long>() < 1 ||
        j["frames"].get<long long>() > kMaxSoundFrames) {
      throw AssetError(file + ": sound \"" + name + "\": expected {\"frames\": N} with N from 1 to " +
                       std::to_string(kMaxSoundFrames));
    }
    sound_frames[name] = j["frames"].get<int>();
  }
}

Assets Assets::load(const std::string& dir) {
  Assets a;
  std::vector<fs::path> tables;
  // The sprites folder must exist, as the iterator throws without it; the paths and texts folders
  // may be absent.
  for (const auto& e : fs::directory_iterator(fs::path(dir) / "sprites")) {
    if (e.path().extension() == ".json") tables.push_back(e.path());
  }
  // A directory is listed in no fixed order. Sorting makes a name clash between two tables blame
  // the same file on each run.
  std::sort(tables.begin(), tables.end());
  for (const auto& t : tables) a.add_sprite_table(read_text_file(t.string()), t.string());

  const fs::path paths_dir = fs::path(dir) / "paths";
  if (fs::is_directory(paths_dir)) {
    for (const auto& e : fs::directory_iterator(paths_dir)) {
      if (e.path().extension() != ".json") continue;
      // The file name without its extension becomes the path's name: paths/loop.json is "loop".
      a.add_path(read_text_file(e.path().string()), e.path().string(), e.path().stem().string());
    }
  }

  const std::string sounds_file = (fs::path(dir) / "sounds" / "sounds.json").string();
  a.add_sound_table(read_text_file(sounds_file), sounds_file);

  const fs::path texts_dir = fs::path(dir) / "texts";
  if (fs::is_directory(texts_dir)) {
    for (const auto& e : fs::directory_iterator(texts_dir)) {
      if (e.path().extension() != ".json") continue;
      a.add_texts(read_text_file(e.path().string()), e.path().string(), e.path().stem().string());
    }
  }
  return a;
}

const TextTable* Assets::texts_of(const std::string& language) const {
  const auto lang = texts.find(language);
  // The first call for a language may parse its file. The table belongs to the shared
  // LanguageTexts, so a pointer kept from here may not outlive a later add_texts for that
  // language.
  return lang == texts.end() ? nullptr : &lang->second->table();
}

// May return `english` itself, so the caller's string must live as long as the result is used. An
// empty translation counts as a missing one.
const std::string& Assets::translate(const std::string& language, const std::string& english) const {
  const TextTable* table = texts_of(language);
  if (!table) return english;
  const auto t = table->find(english);
  return t == table->end() || t->second.empty() ? english : t->second;
}

// The flag is spent at once with an empty call; otherwise the first table() would parse the empty
// text_ over the table given here.
LanguageTexts::LanguageTexts(TextTable table) : table_(std::move(table)) { std::call_once(once_, [] {}); }

LanguageTexts::LanguageTexts(std::string text, std::string file) : text_(std::move(text)), file_(std::move(file)) {}

const TextTable& LanguageTexts::table() const {
  // Threads asking at the same moment wait for one parse. If it throws, the flag stays unspent and
  // the next call tries again.
  std::call_once(once_, [this] {
    std::optional<TextTable> read = read_plain_texts(text_);
    table_ = read ? std::move(*read) : parse_texts(text_, file_);
    // Swapping with a new string gives the memory back, which clear() need not do. The text is not
    // needed once the table stands.
    std::string().swap(text_);
  });
  return table_;
}

namespace {

// A texts file as the quick reader reads it; with no table, it only looks.
bool scan_plain_texts(const std::string& text, TextTable* table) {
  // Checking and reading share this one walk, so a text that plain_texts_ok accepts is one
  // read_plain_texts can read.
  plain::Reader r(text);
  std::string english, translated;
  if (!r.take('{')) return false;
  if (!r.next_is('}')) {
    do {
      if (!r.string(english) || !r.take(':') || !r.string(translated)) return false;
      // As the general parser keeps an object: the last of a name written twice.
      if (table) table->insert_or_assign(english, translated);
    } while (r.take(','));
  }
  return r.take('}') && r.at_end();
}

}  // namespace

bool plain_texts_ok(const std::string& text) { return scan_plain_texts(text, nullptr); }

std::optional<TextTable> read_plain_texts(const std::string& text) {
  TextTable table;
  if (!scan_plain_texts(text, &table)) return std::nullopt;
  return table;
}

TextTable parse_texts(const std::string& text, const std::string& file) {
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    // A syntax error, or a number beyond a double.
    throw AssetError(file + ": not valid JSON: " + e.what());
  }
  if (!j.is_object()) throw AssetError(file + ": the texts must be one object of English text to translation");
  TextTable table;
  for (const auto& [english, translated] : j.items()) {
    if (!translated.is_string()) throw AssetError(file + ": the translation of \"" + english + "\" is not a text");
    table[english] = translated.get<std::string>();
  }
  return table;
}

void Assets::add_texts(const std::string& text, const std::string& file, const std::string& language) {
  const auto known = texts.find(language);
  // Only the first file of a language, and only a plain one, is put off to its first use. Any
  // other is parsed now, so its faults are thrown here, before `texts` changes.
  if (known == texts.end() && plain_texts_ok(text)) {
    texts.emplace(language, std::make_shared<const LanguageTexts>(text, file));
    return;
  }
  TextTable table = parse_texts(text, file);
  if (known != texts.end()) {
    // A second file of the language: both tables now, the later one's texts first.
    TextTable merged = known->second->table();
    // If the first file has A as x and B as y, and the second has B as z, the result is A as x and
    // B as z.
    for (auto& [english, translated] : table) merged[english] = std::move(translated);
    table = std::move(merged);
  }
  // The stored texts are const and may be shared with copies of this Assets, so a new object takes
  // their place here and the copies keep the old one.
  texts.insert_or_assign(language, std::make_shared<const LanguageTexts>(std::move(table)));
}

}  // namespace carom
