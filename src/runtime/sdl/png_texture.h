// A PNG decoded straight into a texture: row by row into the texture's own
// pixels, so that no decoded copy of the whole picture exists on the way
// (a backdrop's would be as large as its texture). It can make the texture
// smaller than the picture, for a picture the window shows smaller (each
// row is scaled as it is read, with the same linear filter the renderer
// uses to scale), or of a part of the picture, for one the window shows
// only a part of.
//
// Only on renderers whose textures live in memory (the software one), and
// only where the game is built with libpng; elsewhere, and for PNGs it
// does not read row by row (interlaced ones), it makes nothing and the
// caller decodes the picture as usual.
#pragma once

#include <SDL.h>

#include <string>

namespace carom::sdl {

struct PngTexture {
  SDL_Texture* texture = nullptr;  // ARGB8888 (or the opaque format), streaming; nullptr: not made
  int width = 0, height = 0;       // the picture's own size in pixels
  SDL_Rect part{};                 // the part of the picture in the texture
};

// Whether this build reads PNGs itself.
bool png_textures_supported();

// The part `part` of the picture in `file` (in its pixels; the part within
// the picture is taken, the whole of it where `part` is empty) as a texture
// of the part's size times `scale_x` × `scale_y`, rounded, where that is
// smaller (never larger than the part). A picture without transparency is
// made in `opaque_format` where that is RGB888 (a window's own format,
// which the renderer copies row by row without looking at the pixels).
PngTexture png_texture(SDL_Renderer* renderer, const std::string& file, SDL_Rect part = {}, double scale_x = 1,
                       double scale_y = 1, Uint32 opaque_format = SDL_PIXELFORMAT_ARGB8888);

// The size of a texture for a picture of `size` pixels shown at `scale`.
int scaled_size(int size, double scale);

}  // namespace carom::sdl
