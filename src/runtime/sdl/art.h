// The tables a renderer needs besides the sprite metrics: the four fonts
// (file and size) and the backdrop behind each scene. Both live under the
// asset folder: fonts/fonts.json and backdrops/backdrops.json.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace carom::sdl {

struct FontFace {
  std::string file;  // path of the font file
  int size = 0;      // em size in scene pixels
};

// What is drawn behind a scene's instances: a fill over the whole port, then
// a picture (if any) repeated across the scene from x = 0, at y = 0.
struct Backdrop {
  std::string picture;  // path of the PNG, "" = the fill only
  Colour fill;
};

struct ArtTables {
  std::string asset_dir;
  std::map<std::string, FontFace> fonts;
  // Scene name, or a prefix ending in "*", with its backdrop.
  std::vector<std::pair<std::string, Backdrop>> backdrops;

  // An exact name first, then the longest matching prefix; nullptr when none.
  const Backdrop* backdrop_for(const std::string& scene) const;
  // The picture of a sprite at a pixel density (1, 2 or 4 pixels a scene pixel).
  std::string sprite_picture(const std::string& sprite, int density) const;

  // Throws AssetError naming the bad file. With `files_later` the fonts'
  // and backdrops' files may not be there yet (the page fetches them after
  // its first frame): their own paths are taken unchecked.
  static ArtTables load(const std::string& asset_dir, bool files_later = false);
};

// The system's font folders, where a packaged game finds its font.
const std::vector<std::string>& system_font_dirs();
// A font file: the system's copy when it has one, else the game's own in
// `own_dir`; "" when neither exists.
std::string find_font(const std::string& own_dir, const std::string& file,
                      const std::vector<std::string>& system_dirs = system_font_dirs());

}  // namespace carom::sdl
