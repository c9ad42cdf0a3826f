// Reading the window's screenshots: what the backdrop of a scene shows at a
// point, and where the ball is.
#pragma once

#include <cmath>
#include <optional>
#include <utility>
#include <vector>
#include <string>

#include "images.h"
#include "runtime/sdl/art.h"

namespace carom::test {

// The backdrop's colour at a scene point, as drawn at one window pixel a scene pixel.
inline std::optional<Rgb> backdrop_colour(const sdl::ArtTables& art, const std::string& scene, int x, int y) {
  const sdl::Backdrop* b = art.backdrop_for(scene);
  if (!b) return std::nullopt;
  if (!b->picture.empty()) {
    sdl::Image pic;
    std::string error;
    if (sdl::read_png(b->picture, pic, error) && y >= 0 && y < pic.height && x >= 0) {
      return rgb_at(pic, x % pic.width, y);
    }
  }
  return Rgb{b->fill.r, b->fill.g, b->fill.b};
}

struct Blob {
  long pixels = 0;
  double x = 0, y = 0;  // centre, in picture pixels
};

// The largest patch of the ball's colour (the orange of its middle) in a picture.
inline Blob find_ball(const sdl::Image& im) {
  const Rgb ball{255, 140, 26};
  std::vector<char> seen(im.pixels.size(), 0);
  auto is_ball = [&](int x, int y) { return colour_distance(rgb_at(im, x, y), ball) <= 12; };
  Blob best;
  std::vector<std::pair<int, int>> todo;
  for (int y0 = 0; y0 < im.height; ++y0) {
    for (int x0 = 0; x0 < im.width; ++x0) {
      if (seen[static_cast<size_t>(y0) * im.width + x0] || !is_ball(x0, y0)) continue;
      Blob b;
      todo.assign(1, {x0, y0});
      seen[static_cast<size_t>(y0) * im.width + x0] = 1;
      while (!todo.empty()) {
        const auto [x, y] = todo.back();
        todo.pop_back();
        ++b.pixels;
        b.x += x;
        b.y += y;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= im.width || ny >= im.height) continue;
            char& s = seen[static_cast<size_t>(ny) * im.width + nx];
            if (!s && is_ball(nx, ny)) {
              s = 1;
              todo.push_back({nx, ny});
            }
          }
        }
      }
      if (b.pixels > best.pixels) best = b;
    }
  }
  if (best.pixels > 0) {
    best.x /= static_cast<double>(best.pixels);
    best.y /= static_cast<double>(best.pixels);
  }
  return best;
}

}  // namespace carom::test
