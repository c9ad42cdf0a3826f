// Turns a large picture on the processor for a renderer that would
// otherwise do it itself at every draw. Its turns are too many to keep (the
// turning hazards come to rest at no angle twice), so each draw is turned
// afresh, but only where the picture has opaque pixels: the picture is read
// once, the clear tiles of it are known, and the turn fills only the box
// about the turn's centre that the opaque pixels can reach. Each pixel is
// the smoothed (bilinear) sample of the picture, as the renderer's own turn
// makes it, within a step or two of a channel.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace carom::sdl {

class Turner {
 public:
  // The picture's pixels (ARGB, `w` × `h`, `pitch` pixels a row) and the
  // centre of its turns, in its own pixels.
  Turner(SDL_Renderer* renderer, const Uint32* pixels, int w, int h, int pitch, double cx, double cy);
  ~Turner();
  Turner(const Turner&) = delete;
  Turner& operator=(const Turner&) = delete;

  bool ready() const { return texture_ != nullptr; }
  // Turns the picture by `angle` degrees clockwise about its centre placed
  // at window pixel (`x`, `y`); returns the texture that holds the turn and
  // sets `box` to its part there and `at` to where that part goes.
  SDL_Texture* turn(double angle, double x, double y, SDL_Rect& box, SDL_Rect& at);
  // The parts of the last turn's box that may not be clear, in the box.
  const std::vector<SDL_Rect>& parts() const { return parts_; }
  // How far from the centre a turn may draw.
  double reach() const { return reach_; }
  // What it keeps: the picture, the turn and the texture.
  size_t bytes() const;

 private:
  int w_, h_;
  double cx_, cy_;
  int side_ = 0;     // of the square the opaque pixels reach at any angle
  double reach_ = 0;  // the farthest opaque pixel from the centre
  std::vector<uint64_t> pixels_;  // spread into 16-bit channels, a clear pixel on every side: (w + 2) × (h + 2)
  static constexpr int kTile = 4;
  int tiles_w_ = 0, tiles_h_ = 0;
  std::vector<Uint8> live_;  // tiles whose samples may not be clear
  std::vector<Uint8> near_;  // live tiles and those beside them, with a tile's border all round
  std::vector<Uint8> out_;   // the turn's tiles that may not be clear, in window tiles of the box
  static constexpr int kBlock = 4;  // tiles a side of the blocks its parts are made of
  std::vector<SDL_Rect> parts_;
  SDL_Texture* texture_ = nullptr;
  // The last turn, which the texture holds (its angle, the centre within
  // its pixel, and `at` less the centre's whole pixels): drawn again in
  // another region, or for another picture turned alike, it is not turned again.
  bool turned_ = false;
  double last_angle_ = 0, last_x_ = 0, last_y_ = 0;
  SDL_Rect last_box_{}, last_at_{};
};

}  // namespace carom::sdl
