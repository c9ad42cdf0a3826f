/*
 * Draws frames with the software renderer into a surface in memory, copies them out as plain
 * pixels, and turns such pictures into PNG files and back. The surface, its renderer and the
 * canvas are made at the first draw and kept until a frame of another size is asked for.
 */
#include "runtime/sdl/offscreen.h"

#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "runtime/sdl/canvas.h"

namespace carom::sdl {

Offscreen::Offscreen(const std::string& asset_dir, std::ostream* log)
    : libraries_(0), art_(ArtTables::load(asset_dir)), log_(log) {}

// Undone in reverse order of making: the canvas uses the renderer, and the renderer draws on the
// surface.
Offscreen::~Offscreen() {
  canvas_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Image Offscreen::draw(int width, int height, const std::function<void(Canvas&)>& frame) {
  // A size of zero or less becomes one pixel.
  width = std::max(1, width);
  height = std::max(1, height);
  if (!surface_ || surface_->w != width || surface_->h != height) {
    // Pictures and texts belong to the renderer: a new size starts afresh.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
    renderer_ = nullptr;
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw SdlError(std::string("cannot make a picture in memory: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) throw SdlError(std::string("cannot start the software renderer: ") + SDL_GetError());
    canvas_ = std::make_unique<SdlCanvas>(renderer_, art_, log_);
  }
  frame(*canvas_);
  // SDL may queue drawing commands; they must be carried out before the pixels are read.
  SDL_RenderFlush(renderer_);
  Image out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<size_t>(width) * height);
  SDL_LockSurface(surface_);
  // Copied row by row because a surface's rows may be padded: pitch is in bytes and can exceed
  // width × 4.
  for (int y = 0; y < height; ++y) {
    std::memcpy(&out.pixels[static_cast<size_t>(y) * width], static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                static_cast<size_t>(width) * 4);
  }
  SDL_UnlockSurface(surface_);
  for (Uint32& p : out.pixels) p |= 0xff000000u;  // frames are opaque
  return out;
}

bool write_png(const Image& image, const std::string& file, std::string& error) {
  // This surface borrows the image's pixels without copying or owning them, and they are only read
  // here.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(image.pixels.data()), image.width,
                                                      image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
  // RGB24 has no alpha, so the file holds colours only.
  SDL_Surface* rgb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGB24, 0) : nullptr;
  const bool ok = rgb && IMG_SavePNG(rgb, file.c_str()) == 0;
  if (!ok) error = "cannot write " + file + ": " + IMG_GetError();
  if (rgb) SDL_FreeSurface(rgb);
  if (s) SDL_FreeSurface(s);
  return ok;
}

bool read_png(const std::string& file, Image& image, std::string& error) {
  SDL_Surface* s = IMG_Load(file.c_str());
  SDL_Surface* argb = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
  if (s) SDL_FreeSurface(s);
  // On failure image stays as it was.
  if (!argb) {
    error = "cannot read " + file + ": " + IMG_GetError();
    return false;
  }
  image.width = argb->w;
  image.height = argb->h;
  image.pixels.resize(static_cast<size_t>(argb->w) * argb->h);
  SDL_LockSurface(argb);
  for (int y = 0; y < argb->h; ++y) {
    std::memcpy(&image.pixels[static_cast<size_t>(y) * argb->w], static_cast<const Uint8*>(argb->pixels) + y * argb->pitch,
                static_cast<size_t>(argb->w) * 4);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return true;
}

}  // namespace carom::sdl
