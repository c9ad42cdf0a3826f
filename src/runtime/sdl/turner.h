// Turns a large picture on the processor for a renderer that would
// otherwise do it itself at every draw. Its turns at a step fine enough to
// keep the picture are too many to keep them all, so a turn is made where
// it is first drawn, but only where the picture has opaque pixels: the
// picture is read once, the clear tiles of it are known, and the turn fills
// only the box about the turn's centre that the opaque pixels can reach.
// Each pixel is the smoothed (bilinear) sample of the picture, as the
// renderer's own turn makes it, within a step or two of a channel.
//
// The angles a hazard takes come again: it turns at a constant speed from
// the same angle each time its level starts (a ball lost starts it again).
// So the turns made are kept, as the parts of their box that hold the
// picture, while a shared store has room for them, and a turn kept is only
// copied back into the texture.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace carom::sdl {

// The memory that turners share for the turns they keep.
struct TurnStore {
  size_t room = 0;  // set by the owner
  size_t used = 0;
  bool take(size_t n) {
    if (used + n > room) return false;
    used += n;
    return true;
  }
};

class Turner {
 public:
  // The picture's pixels (ARGB, `w` × `h`, `pitch` pixels a row) and the
  // centre of its turns, in its own pixels; `store` (may be null: none
  // kept) outlives the turner.
  Turner(SDL_Renderer* renderer, const Uint32* pixels, int w, int h, int pitch, double cx, double cy,
         TurnStore* store = nullptr);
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
  // What it keeps: the picture, the turn and the texture (the turns kept
  // are counted in the store).
  size_t bytes() const;
  // The turns kept, and what they take of the store.
  size_t kept() const { return kept_.size(); }
  size_t kept_bytes() const { return kept_bytes_; }
  // Turns made afresh so far (the others were copied from those kept).
  long made() const { return made_; }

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

  // The turns kept: by the angle (in steps of kAngleStep, within a whole
  // turn) and the centre's place within its window pixel.
  struct Key {
    int64_t angle;
    double x, y;
    bool operator==(const Key& o) const { return angle == o.angle && x == o.x && y == o.y; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  struct Kept {
    SDL_Rect box, at;
    uint32_t first_part, parts;  // in kept_parts_
    size_t first_run, runs;      // in kept_runs_
    size_t pixels;               // where the runs' pixels start in kept_pixels_
  };
  // A run of pixels of a row of the box that are not all clear.
  struct Run {
    Uint16 y, x, n;
  };
  // Clear pixels between two runs that are kept rather than start a new run.
  static constexpr int kGap = 1;
  // How the angle is keyed: a step far finer than a pixel's move at the picture's reach.
  static constexpr double kAngleStep = 1.0 / 4096;
  static Key key_for(double angle, double x, double y);
  // Turns the picture into the texture, which it leaves locked for `keep`.
  bool turn_afresh(double angle, double x, double y, SDL_Rect& box, SDL_Rect& at);
  // Keeps the fresh turn where the store has room for it, and unlocks the texture.
  void keep(const Key& key);
  bool copy_kept(const Kept& k);
  const Uint8* locked_ = nullptr;
  int locked_pitch_ = 0;
  SDL_Rect last_box_fresh_{}, last_at_fresh_{};
  TurnStore* store_ = nullptr;
  long made_ = 0;
  std::unordered_map<Key, Kept, KeyHash> kept_;
  std::vector<SDL_Rect> kept_parts_;
  std::vector<Run> kept_runs_;
  std::vector<Uint32> kept_pixels_;
  size_t kept_bytes_ = 0;
};

}  // namespace carom::sdl
