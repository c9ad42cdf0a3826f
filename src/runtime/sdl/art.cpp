/*
 * Builds the font and backdrop tables from their two JSON files, and answers lookups in them.
 * Loading takes the fonts first, then the backdrops, and throws at the first fault, so a caller
 * never gets a half-filled table. The tables hold paths, not opened fonts or decoded pictures.
 */
#include "runtime/sdl/art.h"

#include <filesystem>

#include "runtime/assets.h"
#include "runtime/json_file.h"

namespace carom::sdl {

namespace fs = std::filesystem;
using nlohmann::json;

// An exact name ends the search wherever it stands in the list. Otherwise, for the scene
// "level12", "level1*" (6 characters) beats "level*" (5). The pointer leads into backdrops, so it
// is good only until that vector changes or goes.
const Backdrop* ArtTables::backdrop_for(const std::string& scene) const {
  const Backdrop* best = nullptr;
  size_t best_len = 0;
  for (const auto& [pattern, b] : backdrops) {
    if (pattern == scene) return &b;
    if (!pattern.empty() && pattern.back() == '*') {
      const size_t n = pattern.size() - 1;
      // A scene name shorter than the prefix compares unequal. The test for no best yet lets a
      // bare "*", whose length is 0, match as the last resort.
      if (scene.compare(0, n, pattern, 0, n) == 0 && (!best || n > best_len)) {
        best = &b;
        best_len = n;
      }
    }
  }
  return best;
}

std::string ArtTables::sprite_picture(const std::string& sprite, int density) const {
  // Only puts the path together, such as sprites/png/2x/NAME.png under the asset folder; whether
  // the file exists is for the caller to find out.
  return (fs::path(asset_dir) / "sprites" / "png" / (std::to_string(density) + "x") / (sprite + ".png")).string();
}

namespace {

Colour read_colour(const json& j, const std::string& file, const std::string& where) {
  // The size is tested before the elements are touched. A number written as 1.0 is refused, as it
  // parses as a float.
  if (!j.is_array() || j.size() != 3 || !j[0].is_number_integer() || !j[1].is_number_integer() ||
      !j[2].is_number_integer()) {
    throw AssetError(file + ": " + where + ": expected [r, g, b]");
  }
  return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>()};
}

}  // namespace

const std::vector<std::string>& system_font_dirs() {
  // Built at the first call and shared from then on. On Windows the list is empty, so find_font
  // goes straight to the game's own folder.
  static const std::vector<std::string> dirs = {
#ifndef _WIN32
      "/usr/share/fonts/truetype/dejavu",  // Debian, Ubuntu
      "/usr/share/fonts/dejavu-sans-fonts", "/usr/share/fonts/dejavu", "/usr/share/fonts/TTF",
      "/usr/local/share/fonts",
#endif
  };
  return dirs;
}

std::string find_font(const std::string& own_dir, const std::string& file, const std::vector<std::string>& system_dirs) {
  // With an error code, a folder that cannot be looked into counts as one without the file instead
  // of throwing.
  std::error_code ec;
  for (const std::string& dir : system_dirs) {
    const fs::path p = fs::path(dir) / file;
    if (fs::is_regular_file(p, ec)) return p.string();
  }
  const fs::path own = fs::path(own_dir) / file;
  return fs::is_regular_file(own, ec) ? own.string() : "";
}

ArtTables ArtTables::load(const std::string& asset_dir, bool files_later) {
  ArtTables t;
  t.asset_dir = asset_dir;

  const fs::path fonts_dir = fs::path(asset_dir) / "fonts";
  const std::string fonts_file = (fonts_dir / "fonts.json").string();
  const json fonts = read_json_file(fonts_file);
  if (!fonts.is_object()) throw AssetError(fonts_file + ": expected an object of fonts");
  for (const auto& [name, j] : fonts.items()) {
    const std::string where = "font \"" + name + "\"";
    if (!j.is_object() || !j.contains("file") || !j["file"].is_string() || !j.contains("size") ||
        !j["size"].is_number_integer() || j["size"].get<int>() < 1) {
      throw AssetError(fonts_file + ": " + where + ": expected {\"file\": \"NAME.ttf\", \"size\": N}");
    }
    std::string file = find_font(fonts_dir.string(), j["file"].get<std::string>());
    // Reached only when neither copy was found, so a system font still wins when the files come
    // later.
    if (file.empty() && files_later) file = (fonts_dir / j["file"].get<std::string>()).string();
    if (file.empty()) {
      throw AssetError(fonts_file + ": " + where + ": no file " + (fonts_dir / j["file"].get<std::string>()).string() +
                       " and none among the system's fonts");
    }
    t.fonts[name] = {file, j["size"].get<int>()};
  }

  const fs::path bg_dir = fs::path(asset_dir) / "backdrops";
  const std::string bg_file = (bg_dir / "backdrops.json").string();
  const json bgs = read_json_file(bg_file);
  if (!bgs.is_object()) throw AssetError(bg_file + ": expected an object of scenes");
  // The items come sorted by name, not in the order of the file; backdrop_for picks by length, so
  // that order does not matter.
  for (const auto& [scene, j] : bgs.items()) {
    const std::string where = "scene \"" + scene + "\"";
    if (!j.is_object() || !j.contains("fill")) throw AssetError(bg_file + ": " + where + ": expected {\"fill\": [r, g, b]}");
    Backdrop b;
    b.fill = read_colour(j["fill"], bg_file, where + ".fill");
    // Without this field the path stays empty, which means the fill alone.
    if (j.contains("picture")) {
      if (!j["picture"].is_string()) throw AssetError(bg_file + ": " + where + ".picture: expected a file name");
      const fs::path pic = bg_dir / j["picture"].get<std::string>();
      if (!files_later && !fs::is_regular_file(pic)) throw AssetError(bg_file + ": " + where + ": no file " + pic.string());
      b.picture = pic.string();
    }
    t.backdrops.emplace_back(scene, b);
  }
  return t;
}

}  // namespace carom::sdl
