#include "runtime/sdl/png_texture.h"

#include <algorithm>
#include <cmath>

#ifdef CAROM_HAVE_LIBPNG
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>
#endif

namespace carom::sdl {

int scaled_size(int size, double scale) {
  const long shown = std::lround(size * scale);
  return static_cast<int>(std::clamp<long>(shown, 1, size));
}

#ifndef CAROM_HAVE_LIBPNG

bool png_textures_supported() { return false; }

PngTexture png_texture(SDL_Renderer*, const std::string&, SDL_Rect, double, double, Uint32) { return {}; }

#else

bool png_textures_supported() { return SDL_BYTEORDER == SDL_LIL_ENDIAN; }

namespace {

// Where a row or column of the smaller picture takes its colour from: the
// two source pixels about its centre and the weight of the second (0-256).
struct Tap {
  int a = 0, b = 0;
  int weight = 0;
};

// `to` pixels from the `from` pixels that start at `first` of a row (or
// column) of `size`; a pixel at the part's edge blends with its neighbour
// outside the part, as it does in the whole picture.
std::vector<Tap> taps(int first, int from, int to, int size) {
  std::vector<Tap> out(static_cast<size_t>(to));
  for (int i = 0; i < to; ++i) {
    const double at = std::max(0.0, first + (i + 0.5) * from / to - 0.5);
    const int a = std::min(size - 1, static_cast<int>(at));
    out[static_cast<size_t>(i)] = {a, std::min(size - 1, a + 1), static_cast<int>(std::lround((at - a) * 256))};
  }
  return out;
}

// One decoding: libpng's state and the rows it needs, kept out of the
// frames that setjmp returns to.
struct Decoder {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  int width = 0, height = 0;  // the picture's
  SDL_Rect part{};            // what of it goes into the texture
  int out_w = 0, out_h = 0;   // the texture's
  std::vector<Tap> across, down;
  std::vector<Uint8> rows[2];  // the last two source rows read, BGRA
  int read = 0;                // source rows read so far
  bool opaque = false;         // no alpha channel and no transparent colour

  ~Decoder() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

// Reads the header and asks libpng for BGRA rows of 8 bits a channel.
bool open(Decoder& d, const std::string& path) {
  d.file = std::fopen(path.c_str(), "rb");
  if (!d.file) return false;
  png_byte sig[8];
  if (std::fread(sig, 1, 8, d.file) != 8 || png_sig_cmp(sig, 0, 8) != 0) return false;
  // Warnings (an odd colour profile, say) are no reason to say anything.
  d.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, [](png_structp, png_const_charp) {});
  if (!d.png) return false;
  d.info = png_create_info_struct(d.png);
  if (!d.info) return false;
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_init_io(d.png, d.file);
  png_set_sig_bytes(d.png, 8);
  png_read_info(d.png, d.info);
  if (png_get_interlace_type(d.png, d.info) != PNG_INTERLACE_NONE) return false;
  d.opaque =
      !(png_get_color_type(d.png, d.info) & PNG_COLOR_MASK_ALPHA) && !png_get_valid(d.png, d.info, PNG_INFO_tRNS);
  png_set_expand(d.png);  // palettes, small greys and transparent colours: to RGB(A)
  png_set_strip_16(d.png);
  png_set_gray_to_rgb(d.png);
  png_set_bgr(d.png);
  png_set_filler(d.png, 0xff, PNG_FILLER_AFTER);
  png_read_update_info(d.png, d.info);
  d.width = static_cast<int>(png_get_image_width(d.png, d.info));
  d.height = static_cast<int>(png_get_image_height(d.png, d.info));
  return d.width > 0 && d.height > 0 && png_get_rowbytes(d.png, d.info) == static_cast<size_t>(d.width) * 4;
}

// Source row `y` into rows[y % 2], reading on from the last row read.
bool read_up_to(Decoder& d, int y) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  for (; d.read <= y; ++d.read) png_read_row(d.png, d.rows[d.read % 2].data(), nullptr);
  return true;
}

// The next source row straight into `out`.
bool read_row_into(Decoder& d, Uint8* out) {
  if (setjmp(png_jmpbuf(d.png))) return false;
  png_read_row(d.png, out, nullptr);
  return true;
}

// Writes every row of the texture into `pixels`.
bool decode_rows(Decoder& d, Uint8* pixels, int pitch) {
  const bool whole = d.part.w == d.width && d.part.h == d.height;
  const bool scaled = d.out_w != d.part.w || d.out_h != d.part.h;
  for (int y = 0; y < d.out_h; ++y) {
    Uint8* out = pixels + static_cast<ptrdiff_t>(y) * pitch;
    if (whole && !scaled) {
      // The whole picture at its own size: read straight into the texture.
      if (!read_row_into(d, out)) return false;
      continue;
    }
    if (!scaled) {
      const int row = d.part.y + y;
      if (!read_up_to(d, row)) return false;
      std::memcpy(out, d.rows[row % 2].data() + static_cast<ptrdiff_t>(d.part.x) * 4, static_cast<size_t>(d.out_w) * 4);
      continue;
    }
    const Tap& v = d.down[static_cast<size_t>(y)];
    if (!read_up_to(d, v.b)) return false;
    const Uint8* top = d.rows[v.a % 2].data();
    const Uint8* bottom = d.rows[v.b % 2].data();
    for (int x = 0; x < d.out_w; ++x) {
      const Tap& h = d.across[static_cast<size_t>(x)];
      const Uint8* ta = top + h.a * 4;
      const Uint8* tb = top + h.b * 4;
      const Uint8* ba = bottom + h.a * 4;
      const Uint8* bb = bottom + h.b * 4;
      for (int c = 0; c < 4; ++c) {
        const int upper = ta[c] * (256 - h.weight) + tb[c] * h.weight;
        const int lower = ba[c] * (256 - h.weight) + bb[c] * h.weight;
        out[x * 4 + c] = static_cast<Uint8>((upper * (256 - v.weight) + lower * v.weight + (1 << 15)) >> 16);
      }
    }
  }
  return true;
}

}  // namespace

PngTexture png_texture(SDL_Renderer* renderer, const std::string& file, SDL_Rect part, double scale_x,
                       double scale_y, Uint32 opaque_format) {
  PngTexture out;
  if (!png_textures_supported()) return out;
  Decoder d;
  if (!open(d, file)) return out;
  const SDL_Rect all{0, 0, d.width, d.height};
  if (SDL_RectEmpty(&part) || !SDL_IntersectRect(&part, &all, &d.part)) d.part = all;
  d.out_w = scaled_size(d.part.w, scale_x);
  d.out_h = scaled_size(d.part.h, scale_y);
  if (d.out_w != d.part.w || d.out_h != d.part.h) {
    d.across = taps(d.part.x, d.part.w, d.out_w, d.width);
    d.down = taps(d.part.y, d.part.h, d.out_h, d.height);
  }
  if (!SDL_RectEquals(&d.part, &all) || d.out_w != d.width || d.out_h != d.height) {
    for (auto& r : d.rows) r.resize(static_cast<size_t>(d.width) * 4);
  }
  // An opaque picture's rows are the same bytes in either format (the fourth one, 0xff, unread).
  const Uint32 format = d.opaque && opaque_format == SDL_PIXELFORMAT_RGB888 ? opaque_format : Uint32{SDL_PIXELFORMAT_ARGB8888};
  SDL_Texture* t = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, d.out_w, d.out_h);
  if (!t) return out;
  void* pixels = nullptr;
  int pitch = 0;
  bool ok = SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0;
  if (ok) {
    ok = decode_rows(d, static_cast<Uint8*>(pixels), pitch);
    SDL_UnlockTexture(t);
  }
  if (!ok) {
    SDL_DestroyTexture(t);
    return out;
  }
  out.texture = t;
  out.width = d.width;
  out.height = d.height;
  out.part = d.part;
  return out;
}

#endif

}  // namespace carom::sdl
