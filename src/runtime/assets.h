// Asset data the runtime reads: sprite metrics (size, origin, frames and the
// contact shape), paths, and sound lengths. Loaded from JSON files under the
// asset folder; a bad file is refused with a message naming it.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "runtime/geometry.h"

namespace carom {

// An asset or scene file that cannot be used. The message names the file and
// the place.
struct AssetError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct ShapeBox {
  double left, top, right, bottom;  // sprite pixels
};
struct ShapeDisk {
  double cx, cy, r;  // sprite pixels
};

struct Sprite {
  std::string name;
  int width = 0, height = 0;
  Vec2 origin;
  int frames = 1;
  std::vector<ShapeBox> boxes;  // contact shape: union of boxes and disks
  std::vector<ShapeDisk> disks;
  // The contact shape placed by a transform.
  Shape place(const Transform& t) const;
  void place(const Transform& t, Shape& out) const;
  // How far the contact shape reaches from the origin, unscaled.
  double reach() const;
};

struct Path {
  std::string name;
  std::vector<Vec2> points;
  bool closed = false;
  double length() const;
  // The point at a fraction of the whole length (0 = first point, 1 = end).
  Vec2 at(double fraction) const { return at(fraction, length()); }
  // The same, given the path's length().
  Vec2 at(double fraction, double length) const;
  // Measures the segments once, for paths that are followed every frame;
  // the points must not change after.
  void measure();

 private:
  size_t segment_count() const { return points.size() + (closed && points.size() > 1 ? 1 : 0) - (points.empty() ? 0 : 1); }
  double segment(size_t i) const;  // the length of the i-th segment
  std::vector<double> segments_;   // measured lengths, when measure() was called
};

// A sprite the code names, by handle: a misspelt handle does not compile,
// and the game's data checks every handle of its tables when it loads.
struct SpriteName {
  const char* name;
};

// One language's texts: each English text and its translation.
using TextTable = std::map<std::string, std::string>;

// One language's texts: checked when its file is read, its table made at
// its first use (most runs show one language only). Shared by copies.
class LanguageTexts {
 public:
  explicit LanguageTexts(TextTable table);
  // A file the quick reader was found to take: it is read at the first use.
  LanguageTexts(std::string text, std::string file);
  const TextTable& table() const;

 private:
  mutable std::once_flag once_;
  mutable std::string text_, file_;
  mutable TextTable table_;
};

struct Assets {
  std::map<std::string, Sprite> sprites;
  std::map<std::string, Path> paths;
  std::map<std::string, int> sound_frames;  // length of each sound in frames
  // The game's texts by language (see texts_of).
  std::map<std::string, std::shared_ptr<const LanguageTexts>> texts;

  const Sprite* sprite(const std::string& name) const;
  const Sprite* sprite(SpriteName name) const { return sprite(std::string(name.name)); }
  const Path* path(const std::string& name) const;
  // A text in a language, or the English itself where the language lacks it.
  const std::string& translate(const std::string& language, const std::string& english) const;
  // A language's texts (texts_of(code)->at(english) is the translation), or
  // nullptr where there is no file of that language.
  const TextTable* texts_of(const std::string& language) const;

  // Reads the sprite tables sprites/*.json (merged; a name may stand in one
  // only), paths/*.json and sounds/sounds.json.
  static Assets load(const std::string& dir);

  // The tables one by one, from their text; `file` names them in messages.
  // Each throws AssetError on a fault.
  void add_sprite_table(const std::string& text, const std::string& file);
  void add_path(const std::string& text, const std::string& file, const std::string& name);
  void add_sound_table(const std::string& text, const std::string& file);
  // One language's texts (texts/<code>.json: an object of English text to
  // translation, strings only).
  void add_texts(const std::string& text, const std::string& file, const std::string& language);
};

// The two ways add_sprite_table reads a sprite table, alike: the quick
// reader declines what is not plain or not good sprites.
std::optional<std::map<std::string, Sprite>> read_plain_sprites(const std::string& text);
std::map<std::string, Sprite> parse_sprites(const std::string& text, const std::string& file);

// The two ways add_texts reads a texts file: the quick reader of plain JSON
// (runtime/plain_json.h), which declines (nullopt, or false from
// plain_texts_ok, which only looks) what is not plain or not strings only,
// and the general parser, which says what is wrong. Where the quick one
// reads a table, the general one reads the same.
std::optional<TextTable> read_plain_texts(const std::string& text);
bool plain_texts_ok(const std::string& text);
TextTable parse_texts(const std::string& text, const std::string& file);

}  // namespace carom
