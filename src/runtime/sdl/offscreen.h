// Draws frames with no window and no display: the software renderer on a
// surface in memory. Used for the runner's `shot` and the reference images.
#pragma once

#include <SDL.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/libraries.h"

namespace carom::sdl {

class SdlCanvas;

// A picture in memory, 32-bit ARGB.
struct Image {
  int width = 0, height = 0;
  std::vector<Uint32> pixels;  // row by row
  Uint32 at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

class Offscreen {
 public:
  // Throws AssetError for bad art tables and SdlError when SDL cannot start.
  Offscreen(const std::string& asset_dir, std::ostream* log);
  ~Offscreen();

  // Draws one frame onto a surface `width` × `height` pixels.
  Image draw(int width, int height, const std::function<void(Canvas&)>& frame);

 private:
  Libraries libraries_;
  ArtTables art_;
  std::ostream* log_;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlCanvas> canvas_;
};

// Reads and writes PNG files; on failure false, with a message.
bool write_png(const Image& image, const std::string& file, std::string& error);
bool read_png(const std::string& file, Image& image, std::string& error);

}  // namespace carom::sdl
