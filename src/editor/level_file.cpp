/*
 * Turns a level into JSON text or a link and back, and into the scene data that is played. Text
 * coming in passes a size check, a depth check, the JSON parser, the field readers and at last
 * check_pieces(); the first thing wrong ends the reading, and read_level() hands it back as a Read
 * with its error set. A link is the same text compressed and written in base64url, so read_link()
 * unpacks it and goes on through read_level(). A Level already in memory is checked by
 * what_is_wrong(), which runs check_pieces() alone.
 */
#include "editor/level_file.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include <nlohmann/json.hpp>

#include "common/texts.h"
#include "editor/difficulty.h"
#include "editor/pack.h"
#include "level/brick_motion.h"
#include "level/kinds.h"
#include "progress/progress.h"
#include "runtime/assets.h"
#include "runtime/flags.h"
#include "runtime/json_file.h"

namespace carom::editor {

using nlohmann::json;

namespace {

// A level's JSON nests no deeper than this: the file, the header, its proof
// list, a proof, a shot.
constexpr int kMaxDepth = 5;
// The highest number a brick role may end in. It must stay a single digit, since check_pieces()
// compares one character with '0' + kMaxBrick.
constexpr int kMaxBrick = 9;

// The one frame every level has, the arrow and the pause button, exactly
// once each; the stars at most once; the rest up to a share of the pieces.
const std::vector<PieceRule> kRules = {
    {kinds::blackbar, 1, 1, false, false, false},   {kinds::whitebar, 1, 1, false, false, false},
    {kinds::whitebar2, 1, 1, false, false, false},  {kinds::exitbar, 1, 1, false, false, false},
    {kinds::pausebutton, 1, 1, false, false, false}, {kinds::arrow_ball, 1, 1, false, false, false},
    {kinds::collection1, 0, 1, false, false, false}, {kinds::collection2, 0, 1, false, false, false},
    {kinds::bounce_brick, 0, 40, false, true, true}, {kinds::kill_brick, 0, 40, true, true, true},
    {kinds::static_hazard, 0, 40, false, true, false}, {kinds::heli, 0, 12, false, true, true},
    {kinds::circle, 0, 12, false, true, false},      {kinds::skull_jaw, 0, 8, false, false, false},
    {kinds::magic, 0, 12, false, false, false},
};

// Carries a reason out of the nested readers to the catch in read_level(), so none of them has to
// hand an error back through its return value.
struct Refusal {
  Reason what;
};

// Being noreturn matters to the callers: they use a value straight after the check that would have
// refused it, as number() does with its fallback.
[[noreturn]] void refuse(const Reason& what) { throw Refusal{what}; }

// A sentence about one field, its name as the file writes it.
Reason about(const char* form, const std::string& field) { return Reason(form, {{"{field}", field}}); }

// A bound as the messages write it: 0.25, 960, 1e+06.
std::string bound(double v) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

// Counts from 0, as the array does: the first piece of the file is "instance 0".
Reason instance(size_t i) { return Reason("instance {n}: ", {{"{n}", std::to_string(i)}}); }

// Deeper nesting than a level has is refused before the parser sees it.
void check_depth(std::string_view text) {
  // The deepest path of a level is the file 1, "level" 2, "proof" 3, one proof 4, its "win" 5, so
  // a sixth opening mark is refused. Brackets inside strings do not count, and `escaped` keeps a
  // \" from ending the string early. Whether the marks pair up is left to the parser.
  int depth = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') in_string = false;
      continue;
    }
    if (c == '"') in_string = true;
    else if (c == '{' || c == '[') {
      if (++depth > kMaxDepth) refuse(Reason("nested deeper than a level is"));
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

// Without this a misspelt optional field would be dropped silently and its default taken: "xscal"
// would leave the piece at scale 1. `obj` must already be known to be an object.
void only_fields(const json& obj, std::initializer_list<const char*> known, const Reason& where) {
  for (auto it = obj.begin(); it != obj.end(); ++it) {
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return it.key() == k; })) {
      // The name comes from the file and may be of any length, so the message takes its first 40
      // bytes.
      refuse(where + about("unknown field \"{field}\"", it.key().substr(0, 40)));
    }
  }
}

double number(const json& obj, const char* field, const Reason& where, std::optional<double> fallback,
              double lo, double hi) {
  // An empty fallback makes the field a required one. A fallback is returned as it is, without the
  // range check. On a const json, [] with an absent key is undefined, so contains() has to come
  // first.
  if (!obj.contains(field)) {
    if (!fallback) refuse(where + about("missing field \"{field}\"", field));
    return *fallback;
  }
  const json& v = obj[field];
  if (!v.is_number()) refuse(where + about("field \"{field}\" must be a number", field));
  const double d = v.get<double>();
  // Both comparisons are false for a NaN, hence the test for a finite number before them.
  if (!std::isfinite(d) || d < lo || d > hi) {
    refuse(where + Reason("field \"{field}\" must lie from {lo} to {hi}",
                          {{"{field}", field}, {"{lo}", bound(lo)}, {"{hi}", bound(hi)}}));
  }
  return d;
}

int whole(const json& obj, const char* field, const Reason& where, std::optional<int> fallback, int lo, int hi) {
  // number() has already held the value between two ints, so the cast below cannot overflow. 3.0
  // passes as 3, while 3.5 is refused.
  const double d = number(obj, field, where, fallback, lo, hi);
  if (d != std::floor(d)) refuse(where + about("field \"{field}\" must be a whole number", field));
  return static_cast<int>(d);
}

bool flag(const json& obj, const char* field, const Reason& where) {
  if (!obj.contains(field) || !obj[field].is_boolean()) refuse(where + about("field \"{field}\" must be true or false", field));
  return obj[field].get<bool>();
}

// Printable text of at most `most` characters: no control characters, valid
// UTF-8 (the parser has made sure of that).
std::string text(const json& obj, const char* field, const Reason& where, size_t least, size_t most) {
  if (!obj.contains(field)) refuse(where + about("missing field \"{field}\"", field));
  if (!obj[field].is_string()) refuse(where + about("field \"{field}\" must be a string", field));
  const std::string s = obj[field].get<std::string>();
  size_t chars = 0;
  // The bytes are taken as unsigned: where char is signed, the bytes of a letter outside ASCII
  // would be negative and count as control characters.
  for (unsigned char c : s) {
    if (c < 0x20 || c == 0x7f) refuse(where + about("field \"{field}\" holds a control character", field));
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "é", two bytes
    // long, is one character.
    if ((c & 0xc0) != 0x80) ++chars;
  }
  if (chars < least || chars > most) {
    refuse(where + Reason("field \"{field}\" must have {least} to {most} characters",
                          {{"{field}", field}, {"{least}", std::to_string(least)}, {"{most}", std::to_string(most)}}));
  }
  return s;
}

bool version_like(const std::string& v) {
  // The ranges are spelt out so that the test does not hang on the locale: "1.2.0-rc1" passes,
  // "1.2 beta" fails at its space.
  return !v.empty() && v.size() <= 24 && std::all_of(v.begin(), v.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '-' ||
           c == '+';
  });
}

bool display_like(const std::string& d) {
  // One to five digits on each side of the x, which is where the 3 to 11 characters asked for in
  // read_proof() come from. "1920x1080" has its x at 4, with four digits after it. A second x
  // fails in the loop, as just the first one's place is excused, and a leading zero fails at the
  // end.
  const size_t x = d.find('x');
  if (x == std::string::npos || x == 0 || x > 5 || d.size() - x - 1 == 0 || d.size() - x - 1 > 5) return false;
  for (size_t i = 0; i < d.size(); ++i) {
    if (i != x && (d[i] < '0' || d[i] > '9')) return false;
  }
  return d[0] != '0' && d[x + 1] != '0';
}

ProofFigures read_proof(const json& p, const Reason& where) {
  if (!p.is_object()) refuse(where + Reason("expected an object"));
  // A proof has no optional fields: no reader below is given a fallback, so a missing figure
  // refuses the whole level.
  only_fields(p, {"display", "win_share", "star1", "star2", "fastest_win", "widest_run", "win"}, where);
  ProofFigures f;
  f.display = text(p, "display", where, 3, 11);
  if (!display_like(f.display)) refuse(where + about("field \"{field}\" must be WIDTHxHEIGHT", "display"));
  f.win_share = number(p, "win_share", where, std::nullopt, 0, 1);
  f.star1 = flag(p, "star1", where);
  f.star2 = flag(p, "star2", where);
  f.fastest_win = whole(p, "fastest_win", where, std::nullopt, -1, 1000000);
  f.widest_run = whole(p, "widest_run", where, std::nullopt, 0, 36000);
  // The type is settled before only_fields() and number() look inside it.
  if (!p.contains("win") || !p["win"].is_object()) refuse(where + about("field \"{field}\" must be an object", "win"));
  const json& win = p["win"];
  const Reason in_win = where + Reason::as_is("win: ");  // the field's name, as the file writes it
  only_fields(win, {"angle", "frame"}, in_win);
  f.win_angle = number(win, "angle", in_win, std::nullopt, 0, 360);
  f.win_frame = whole(win, "frame", in_win, std::nullopt, 0, 1000000);
  return f;
}

Piece read_piece(const json& o, const Reason& where, const Registry& kinds) {
  if (!o.is_object()) refuse(where + Reason("expected an object"));
  only_fields(o, {"kind", "x", "y", "angle", "xscale", "yscale", "role", "motion"}, where);
  const std::string name = text(o, "kind", where, 1, 40);
  Piece p;
  // An unknown name gives a null kind, which is tested before piece_rule() takes a reference to
  // it. The registry also holds kinds that are no pieces, such as the editor's own buttons, so
  // being found there is not enough.
  p.kind = kinds.find(name);
  if (!p.kind || !piece_rule(*p.kind)) refuse(where + Reason("\"{kind}\" is not a piece of a level", {{"{kind}", name}}));
  p.x = number(o, "x", where, std::nullopt, 0, kLevelWidth);
  p.y = number(o, "y", where, std::nullopt, 0, kLevelHeight);
  // The fallbacks here, angle 0 and both scales 1, are the values piece_json() leaves out; change
  // one side and the other must follow, or saved levels read back differently.
  p.angle = number(o, "angle", where, 0.0, -360, 360);
  p.xscale = number(o, "xscale", where, 1.0, kMinScale, kMaxScale);
  p.yscale = number(o, "yscale", where, 1.0, kMinScale, kMaxScale);
  // Just the lengths are checked here. Whether the kind takes this role or motion is for
  // check_pieces(), which also sees levels that were never read from text.
  if (o.contains("role")) p.role = text(o, "role", where, 0, 12);
  if (o.contains("motion")) p.motion = text(o, "motion", where, 1, 16);
  return p;
}

// What no single piece shows: the counts and the roles. Empty when sound.
Reason check_pieces(const std::vector<Piece>& pieces) {
  // Repeats the reader's limit because what_is_wrong() comes here with a level straight from
  // memory. The checks stop at the first thing wrong and return it.
  if (pieces.size() > static_cast<size_t>(kMaxPieces)) {
    return Reason("more than {most} pieces", {{"{most}", std::to_string(kMaxPieces)}});
  }
  std::set<std::string> roles;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& p = pieces[i];
    // A piece with no kind gets a null rule and is refused just below, so the rest of the function
    // may follow p.kind freely.
    const PieceRule* r = p.kind ? piece_rule(*p.kind) : nullptr;
    if (!r) return instance(i) + Reason("not a piece of a level");
    if (!p.motion.empty()) {
      if (p.kind->id() != kinds::kill_brick) {
        return instance(i) + Reason("\"{kind}\" does not take a motion", {{"{kind}", p.kind->name}});
      }
      if (!parse_motion(p.motion)) {
        return instance(i) + Reason("\"{motion}\" is not a motion of the game", {{"{motion}", p.motion.substr(0, 16)}});
      }
      // made_scene() has one role field for both, and a motion takes it over, so a role beside it
      // would be lost.
      if (!p.role.empty()) return instance(i) + Reason("a kill brick with a motion plays no role");
    }
    if (p.role.empty()) continue;
    // A role is "brick " and one digit from 1 to 9: "brick 3" is 6 + 1 characters long and ends in
    // '3'. "brick 0" fails on the digit and "brick 10" on the length.
    const std::string prefix = "brick ";
    const bool brick_role = p.role.size() == prefix.size() + 1 && p.role.rfind(prefix, 0) == 0 &&
                            p.role.back() >= '1' && p.role.back() <= '0' + kMaxBrick;
    if (!r->takes_role || !brick_role) {
      return instance(i) +
             Reason("\"{kind}\" does not take the role \"{role}\"", {{"{kind}", p.kind->name}, {"{role}", p.role}});
    }
    // insert() reports false for a role already in the set. The set spans the whole level, so two
    // bricks of different kinds cannot share a number either.
    if (!roles.insert(p.role).second) return instance(i) + Reason("a second \"{role}\"", {{"{role}", p.role}});
  }
  for (const PieceRule& r : kRules) {
    // Counted over the rules and not over the pieces, so that a kind with no piece at all is
    // noticed: an empty level stops at the first rule, blackbar, with 0 below its least of 1.
    const auto n = std::count_if(pieces.begin(), pieces.end(), [&](const Piece& p) { return p.kind->id() == r.kind; });
    if (n < r.least) return Reason("a level needs its \"{kind}\"", {{"{kind}", std::string(r.kind.name())}});
    if (n > r.most) {
      return Reason("at most {most} of \"{kind}\" in a level",
                    {{"{most}", std::to_string(r.most)}, {"{kind}", std::string(r.kind.name())}});
    }
  }
  return {};
}

Level read_level_json(const json& j, const Registry& kinds) {
  if (!j.is_object()) refuse(Reason("expected a JSON object"));
  only_fields(j, {"name", "width", "height", "level", "instances"}, {});
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>() != progress::kMadeScene) {
    refuse(Reason("field \"{field}\" must be \"{value}\"", {{"{field}", "name"}, {"{value}", progress::kMadeScene}}));
  }
  // With equal bounds the range check becomes a test for the one size allowed; the value itself is
  // not needed.
  whole(j, "width", {}, std::nullopt, kLevelWidth, kLevelWidth);
  whole(j, "height", {}, std::nullopt, kLevelHeight, kLevelHeight);
  if (!j.contains("level") || !j["level"].is_object()) refuse(about("missing the header \"{field}\"", "level"));
  const json& h = j["level"];
  const Reason hw = Reason::as_is("level: ");  // the header's name, as the file writes it
  only_fields(h, {"format", "name", "maker", "version", "rules", "proof", "difficulty"}, hw);
  // Read with a bound far above kFormat so that a format just past it gets the message about a
  // newer game below, and not the one about a range.
  const int format = whole(h, "format", hw, std::nullopt, 1, 1000);
  if (format > kFormat) refuse(Reason("made by a newer version of the game (format {format})", {{"{format}", std::to_string(format)}}));
  Level level;
  level.name = text(h, "name", hw, 1, kMaxNameChars);
  level.maker = text(h, "maker", hw, 0, kMaxNameChars);
  level.version = text(h, "version", hw, 1, 24);
  if (!version_like(level.version)) refuse(hw + about("field \"{field}\" is not a version", "version"));
  // May be left out, and is then 0.
  level.rules = whole(h, "rules", hw, 0, 0, kLevels);
  // Said for whoever reads the file; the game tells it again from the proof's figures.
  if (h.contains("difficulty")) text(h, "difficulty", hw, 0, 40);
  if (h.contains("proof")) {
    const json& list = h["proof"];
    if (!list.is_array()) refuse(hw + about("field \"{field}\" must be an array", "proof"));
    // The length is tested before an entry is read, so an overlong list costs no work; the
    // instances below are treated the same way.
    if (list.size() > static_cast<size_t>(kMaxProofs)) refuse(hw + Reason("more proofs than displays"));
    for (size_t i = 0; i < list.size(); ++i) {
      level.proof.push_back(read_proof(list[i], hw + Reason("proof {n}: ", {{"{n}", std::to_string(i)}})));
    }
  }
  if (!j.contains("instances") || !j["instances"].is_array()) refuse(about("field \"{field}\" must be an array", "instances"));
  const json& list = j["instances"];
  if (list.size() > static_cast<size_t>(kMaxPieces)) {
    refuse(Reason("more than {most} pieces", {{"{most}", std::to_string(kMaxPieces)}}));
  }
  for (size_t i = 0; i < list.size(); ++i) {
    level.pieces.push_back(read_piece(list[i], instance(i), kinds));
  }
  // Comes last, since counts and doubled roles show once the whole list is read. An empty Reason
  // means sound.
  if (const Reason e = check_pieces(level.pieces); !e.empty()) refuse(e);
  return level;
}

// A number as the scene files write it: whole numbers without a point.
json number_json(double v) {
  // 12.0 is written as 12, and 12.5 stays as it is. The limit of 1e9 keeps the cast within long
  // long and also turns away an infinity, which equals its own floor.
  if (v == std::floor(v) && std::fabs(v) < 1e9) return static_cast<long long>(v);
  return v;
}

nlohmann::ordered_json piece_json(const Piece& p) {
  // ordered_json writes the fields in the order they are set here; plain json would sort them by
  // name.
  nlohmann::ordered_json o;
  o["kind"] = p.kind->name;
  o["x"] = number_json(p.x);
  o["y"] = number_json(p.y);
  if (p.angle != 0) o["angle"] = number_json(p.angle);
  if (p.xscale != 1) o["xscale"] = number_json(p.xscale);
  if (p.yscale != 1) o["yscale"] = number_json(p.yscale);
  if (!p.role.empty()) o["role"] = p.role;
  if (!p.motion.empty()) o["motion"] = p.motion;
  return o;
}

nlohmann::ordered_json header_json(const Level& level) {
  nlohmann::ordered_json h;
  // A level without motions reads in the games that came before them.
  const bool moves = std::any_of(level.pieces.begin(), level.pieces.end(), [](const Piece& p) { return !p.motion.empty(); });
  h["format"] = moves ? kFormat : kFirstFormat;
  h["name"] = level.name;
  h["maker"] = level.maker;
  h["version"] = level.version;
  h["rules"] = level.rules;
  nlohmann::ordered_json proofs = nlohmann::ordered_json::array();
  for (const ProofFigures& f : level.proof) {
    nlohmann::ordered_json p;
    p["display"] = f.display;
    p["win_share"] = f.win_share;
    p["star1"] = f.star1;
    p["star2"] = f.star2;
    p["fastest_win"] = f.fastest_win;
    p["widest_run"] = f.widest_run;
    // Two pairs that each begin with a string make the library build an object here, not an array
    // of arrays.
    p["win"] = {{"angle", number_json(f.win_angle)}, {"frame", f.win_frame}};
    proofs.push_back(p);
  }
  if (!proofs.empty()) h["proof"] = proofs;
  // Worked out anew at each writing. read_level_json() checks this text but does not store it, so
  // editing it in a file changes nothing in the Level.
  if (const std::string d = difficulty_label(level); !d.empty()) h["difficulty"] = d;
  return h;
}

std::string trimmed(std::string_view s) {
  const auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return std::string(s);
}

constexpr char kLinkFormat = '1';  // the packing's version, first in the fragment

// The English text is taken before `why` is moved from; the other order would read a Reason
// already emptied. The level in the result stays a default one and is not to be used.
Read refused(Reason why) {
  Read out;
  out.error = why.english();
  out.why = std::move(why);
  return out;
}

Reason too_large() { return Reason("larger than {kib} KiB", {{"{kib}", std::to_string(kMaxLevelBytes / 1024)}}); }

}  // namespace

const std::vector<PieceRule>& piece_rules() { return kRules; }

// The pointer is into kRules, which lives as long as the program, so callers may keep it. Null
// means that the kind is no piece of a level.
const PieceRule* piece_rule(const KindInfo& kind) {
  for (const PieceRule& r : kRules) {
    if (kind.id() == r.kind) return &r;
  }
  return nullptr;
}

Read read_level(std::string_view text, const Registry& kinds) {
  // The size is tested first, before the text is scanned or copied for the parser.
  if (text.size() > kMaxLevelBytes) return refused(too_large());
  Read out;
  try {
    check_depth(text);
    out.level = read_level_json(parse_json_text(std::string(text), "level"), kinds);
  } catch (const Refusal& r) {
    return refused(r.what);
  } catch (const AssetError& e) {
    // "level:LINE:COLUMN: what" from the JSON reader, whose own words stay
    // as it says them.
    std::string what = e.what();
    // For "level:3:14: bad" the 6 characters of "level:" go, leaving "3:14: bad". Then a is 1 and
    // b is 4, and the first character that is neither digit nor colon stands at 5, past b, so the
    // line is "3", the column "14" and the rest ": bad". Words with a colon but no such numbers
    // fail this test and are passed on whole.
    if (what.rfind("level:", 0) == 0) what = what.substr(6);
    const size_t a = what.find(':'), b = a == std::string::npos ? a : what.find(':', a + 1);
    if (b != std::string::npos && a > 0 && what.find_first_not_of("0123456789:") >= b) {
      return refused(Reason("line {line}, column {column}",
                            {{"{line}", what.substr(0, a)}, {"{column}", what.substr(a + 1, b - a - 1)}}) +
                     Reason::as_is(what.substr(b)));
    }
    // With "level:" cut off a message without a place, the space after the colon is still there.
    if (what.rfind(" ", 0) == 0) what = what.substr(1);
    return refused(Reason::as_is(what));
  }
  return out;
}

Reason what_is_wrong(const Level& level) { return check_pieces(level.pieces); }

std::string check_level(const Level& level) { return what_is_wrong(level).english(); }

// The scene's name is a constant and is pasted in unescaped; what a player typed goes through
// dump(), which escapes it. dump() throws on a string that is not valid UTF-8, so a Level's texts
// must be valid before they come here.
std::string level_text(const Level& level) {
  // One instance a line, as the scene files are laid out.
  std::string s = "{\n \"name\": \"" + std::string(progress::kMadeScene) + "\",\n \"width\": " +
                  std::to_string(kLevelWidth) + ",\n \"height\": " + std::to_string(kLevelHeight) +
                  ",\n \"level\": " + header_json(level).dump() + ",\n \"instances\": [\n";
  for (size_t i = 0; i < level.pieces.size(); ++i) {
    // JSON allows no comma after the last element.
    s += "  " + piece_json(level.pieces[i]).dump() + (i + 1 < level.pieces.size() ? ",\n" : "\n");
  }
  s += " ]\n}\n";
  return s;
}

std::shared_ptr<SceneData> made_scene(const Level& level, const std::string& next_scene) {
  auto s = std::make_shared<SceneData>();
  s->name = progress::kMadeScene;
  s->width = kLevelWidth;
  s->height = kLevelHeight;
  for (const Piece& p : level.pieces) {
    // A motion travels in the scene's role field, in the form motion_role() gives it;
    // level_of_scene() takes it apart again.
    s->instances.push_back(
        {p.kind, p.x, p.y, p.angle, p.xscale, p.yscale, p.motion.empty() ? p.role : motion_role(p.motion)});
  }
  // View and port both have the level's own size, so one unit of the level is one unit of the
  // port.
  s->view.width = kLevelWidth;
  s->view.height = kLevelHeight;
  s->view.port = {0, 0, kLevelWidth, kLevelHeight};
  s->rules_level = level.rules;
  s->next_scene = next_scene;
  return s;
}

// The way back from made_scene() for a level of the game: its number becomes both the name and the
// rules. The proof stays empty and nothing is checked here.
Level level_of_scene(const SceneData& scene, int level_number) {
  Level level;
  level.name = "Level " + std::to_string(level_number);
  level.maker = "carom";
  level.version = CAROM_VERSION;
  level.rules = level_number;
  for (const Placement& p : scene.instances) {
    Piece piece{p.kind, p.x, p.y, p.angle, p.xscale, p.yscale, p.role, ""};
    // The comma puts both assignments under the `if`: a role that encodes a motion is moved over
    // to `motion`, and another role stays as it was copied.
    if (const auto m = motion_of_role(p.role)) piece.role.clear(), piece.motion = motion_text(*m);
    level.pieces.push_back(std::move(piece));
  }
  return level;
}

std::string share_link(const Level& level, std::string_view address, bool edit) {
  // The level follows a '#', the part of an address that browsers do not send to the server.
  // `address` should bring no '#' of its own. Starting from a std::string makes the + of
  // kLinkFormat append a character.
  return std::string(address) + (edit ? "#edit=" : "#play=") + kLinkFormat + base64url(compress(level_text(level)));
}

Read read_link(std::string_view link, const Registry& kinds, bool* edit) {
  const std::string s = trimmed(link);
  size_t at = std::string::npos;
  bool editing = false;
  // A key counts at the very start or right after a '#', so both "play=1..." and "page#play=1..."
  // are links, while "?play=1..." is not. Of two keys that count, the later one wins.
  for (const char* key : {"play=", "edit="}) {
    const size_t k = s.rfind(key);
    if (k != std::string::npos && (k == 0 || s[k - 1] == '#') && (at == std::string::npos || k > at)) {
      at = k;
      editing = key[0] == 'e';
    }
  }
  if (at == std::string::npos) return refused(Reason("not a level link (no #play= or #edit=)"));
  // Both keys are five characters long, "play=" and "edit=".
  const std::string payload = s.substr(at + 5);
  if (payload.empty()) return refused(Reason("the link holds no level"));
  // Tested before decoding, because what follows can be read just by the packing this character
  // names.
  if (payload[0] != kLinkFormat) return refused(Reason("the link was made by another version of the game"));
  // Base64 takes four characters for three bytes; a packing is no longer than its text and an eighth.
  if (payload.size() > kMaxLevelBytes * 3 / 2) return refused(Reason("the link is too long for a level"));
  // Skips the format character. The bound above comes from 4/3 for base64 times 9/8 for the
  // packing, which is 3/2.
  const auto bytes = from_base64url(std::string_view(payload).substr(1));
  // Failed decoding and failed unpacking both end as an empty `text`, so one message serves for
  // the two.
  const auto text = bytes ? decompress(*bytes, kMaxLevelBytes) : std::nullopt;
  if (!text) return refused(Reason("the link is damaged (cut short or changed)"));
  // Written once the link has unpacked, even if the level is then refused; the refusals above
  // leave it untouched, so the caller should set it beforehand.
  if (edit) *edit = editing;
  return read_level(*text, kinds);
}

Read read_level_or_link(std::string_view text, const Registry& kinds, bool* edit) {
  // Cut before trimming, so a huge input is not copied whole. The cut text is not used, as the
  // next line refuses such an input. Twice the level's limit leaves room for a link, whose payload
  // may reach one and a half times it, and for its address.
  const std::string t = trimmed(text.substr(0, std::min(text.size(), kMaxLevelBytes * 2)));
  if (text.size() > kMaxLevelBytes * 2) return refused(too_large());
  if (!t.empty() && t[0] == '{') {
    if (edit) *edit = false;
    // Passes the untrimmed text, so that the line and column in an error match the file as it was
    // given.
    return read_level(text, kinds);
  }
  return read_link(t, kinds, edit);
}

}  // namespace carom::editor
