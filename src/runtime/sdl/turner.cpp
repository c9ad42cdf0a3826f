#include "runtime/sdl/turner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace carom::sdl {

namespace {

// The four channels of a pixel side by side, 16 bits each, for smoothing
// them all at once.
uint64_t spread(Uint32 q) {
  uint64_t x = q;
  x = (x | (x << 16)) & 0x0000ffff0000ffffull;
  return (x | (x << 8)) & 0x00ff00ff00ff00ffull;
}

}  // namespace

size_t Turner::KeyHash::operator()(const Key& k) const {
  uint64_t h = static_cast<uint64_t>(k.angle) * 0x9e3779b97f4a7c15ull;
  uint64_t x, y;
  std::memcpy(&x, &k.x, 8);
  std::memcpy(&y, &k.y, 8);
  h = (h ^ x) * 0x100000001b3ull;
  h = (h ^ y) * 0x100000001b3ull;
  return static_cast<size_t>(h ^ (h >> 29));
}

Turner::Key Turner::key_for(double angle, double x, double y) {
  double a = std::fmod(angle, 360.0);
  if (a < 0) a += 360;
  int64_t q = std::llround(a / kAngleStep);
  if (q == std::llround(360 / kAngleStep)) q = 0;
  return {q, x, y};
}

Turner::Turner(SDL_Renderer* renderer, const Uint32* pixels, int w, int h, int pitch, double cx, double cy,
               TurnStore* store)
    : w_(w), h_(h), cx_(cx), cy_(cy), store_(store) {
  const int pw = w + 2, ph = h + 2;
  pixels_.assign(static_cast<size_t>(pw) * ph, 0);
  tiles_w_ = (pw + kTile - 1) / kTile;
  tiles_h_ = (ph + kTile - 1) / kTile;
  live_.assign(static_cast<size_t>(tiles_w_) * tiles_h_, 0);
  double far2 = 0;
  for (int y = 0; y < h; ++y) {
    const Uint32* row = pixels + static_cast<size_t>(y) * pitch;
    for (int x = 0; x < w; ++x) {
      if (!(row[x] >> 24)) continue;
      const int px = x + 1, py = y + 1;
      pixels_[static_cast<size_t>(py) * pw + px] = spread(row[x]);
      // A sample reads the pixels at its base and one further on each axis:
      // the base's tile is live where either holds an opaque pixel.
      for (int ty : {py / kTile, (py - 1) / kTile}) {
        for (int tx : {px / kTile, (px - 1) / kTile}) live_[static_cast<size_t>(ty) * tiles_w_ + tx] = 1;
      }
      const double dx = std::max(std::abs(x - cx), std::abs(x + 1 - cx));
      const double dy = std::max(std::abs(y - cy), std::abs(y + 1 - cy));
      far2 = std::max(far2, dx * dx + dy * dy);
    }
  }
  // Tiles with a live one about them (a clear tile's border all round).
  near_.assign(static_cast<size_t>(tiles_w_ + 2) * (tiles_h_ + 2), 0);
  for (int ty = 0; ty < tiles_h_; ++ty) {
    for (int tx = 0; tx < tiles_w_; ++tx) {
      if (!live_[static_cast<size_t>(ty) * tiles_w_ + tx]) continue;
      for (int ny = ty; ny <= ty + 2; ++ny) {
        for (int nx = tx; nx <= tx + 2; ++nx) near_[static_cast<size_t>(ny) * (tiles_w_ + 2) + nx] = 1;
      }
    }
  }
  // A smoothed edge reaches a pixel further.
  reach_ = std::sqrt(far2) + 1;
  side_ = 2 * static_cast<int>(std::ceil(reach_)) + 2;
  texture_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, side_, side_);
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
}

Turner::~Turner() {
  if (texture_) SDL_DestroyTexture(texture_);
  if (store_) store_->used -= kept_bytes_;
}

size_t Turner::bytes() const {
  return pixels_.size() * sizeof(uint64_t) + static_cast<size_t>(side_) * side_ * 4 + live_.size() + near_.size() +
         static_cast<size_t>(side_ / kTile + 1) * (side_ / kTile + 1);
}

SDL_Texture* Turner::turn(double angle, double place_x, double place_y, SDL_Rect& box, SDL_Rect& at) {
  // The turn is made about the centre's place within its window pixel; the
  // whole pixels only move it. So pictures turned alike whose centres lie
  // alike within their pixels (the level's crosses, all at one angle) share
  // one turn.
  const double whole_x = std::floor(place_x), whole_y = std::floor(place_y);
  const double x = place_x - whole_x, y = place_y - whole_y;
  const int shift_x = static_cast<int>(whole_x), shift_y = static_cast<int>(whole_y);
  if (turned_ && angle == last_angle_ && x == last_x_ && y == last_y_) {
    box = last_box_;
    at = last_at_;
    at.x += shift_x;
    at.y += shift_y;
    return texture_;
  }
  turned_ = false;
  const Key key = key_for(angle, x, y);
  if (auto kept = kept_.find(key); kept != kept_.end()) {
    if (!copy_kept(kept->second)) return nullptr;
    box = kept->second.box;
    at = kept->second.at;
  } else {
    if (!turn_afresh(angle, x, y, box, at)) return nullptr;
    keep(key);
  }
  turned_ = true;
  last_angle_ = angle;
  last_x_ = x;
  last_y_ = y;
  last_box_ = box;
  last_at_ = at;
  at.x += shift_x;
  at.y += shift_y;
  return texture_;
}

bool Turner::turn_afresh(double angle, double x, double y, SDL_Rect& box, SDL_Rect& at) {
  ++made_;
  const int x0 = static_cast<int>(std::floor(x - reach_)), y0 = static_cast<int>(std::floor(y - reach_));
  const int n = std::min(side_, static_cast<int>(std::ceil(x + reach_)) - x0);
  const int m = std::min(side_, static_cast<int>(std::ceil(y + reach_)) - y0);
  box = {0, 0, n, m};
  at = {x0, y0, n, m};
  last_box_fresh_ = box;
  last_at_fresh_ = at;
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &box, &locked, &pitch) != 0) return false;
  const double a = angle * std::numbers::pi / 180;
  const double c = std::cos(a), s = std::sin(a);
  const int pw = w_ + 2;
  // Fixed point, 16 bits of fraction: a row's 2 × reach steps drift by far
  // less than a 256th of a pixel.
  constexpr double kOne = 65536;
  const auto fixed = [](double v) { return static_cast<int64_t>(std::llround(v * kOne)); };
  const int64_t du = fixed(c), dv = fixed(-s);
  const int64_t lo = fixed(1), hi_u = fixed(w_), hi_v = fixed(h_);
  // Window pixel (X, Y) shows the picture at its own (u, v): the window's
  // offset from the centre turned back. Samples are taken between pixel
  // centres, so the base pixel is at (u − ½, v − ½), one more in the padding.
  //
  // The box in tiles of kTile × kTile window pixels: a tile whose middle
  // falls on the picture where no tile about it is live is clear throughout
  // (none of its samples lies a tile away from its middle's), and is not sampled.
  const int out_w = (n + kTile - 1) / kTile, out_h = (m + kTile - 1) / kTile;
  out_.assign(static_cast<size_t>(out_w) * out_h, 0);
  const int near_w = tiles_w_ + 2;
  for (int tj = 0; tj < out_h; ++tj) {
    const double dy = y0 + tj * kTile + kTile / 2.0 - y;
    for (int ti = 0; ti < out_w; ++ti) {
      const double dx = x0 + ti * kTile + kTile / 2.0 - x;
      const int tu = static_cast<int>(std::floor((cx_ + c * dx + s * dy + 0.5) / kTile));
      const int tv = static_cast<int>(std::floor((cy_ - s * dx + c * dy + 0.5) / kTile));
      if (tu < -1 || tv < -1 || tu > tiles_w_ || tv > tiles_h_) continue;
      out_[static_cast<size_t>(tj) * out_w + ti] = near_[static_cast<size_t>(tv + 1) * near_w + tu + 1];
    }
  }
  for (int j = 0; j < m; ++j) {
    Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(locked) + static_cast<size_t>(j) * pitch);
    const double dy = y0 + j + 0.5 - y;
    const double dx0 = x0 + 0.5 - x;
    int64_t u = fixed(cx_ + c * dx0 + s * dy + 0.5);  // in padded pixels, less the half
    int64_t v = fixed(cy_ - s * dx0 + c * dy + 0.5);
    // As the renderer's turn: only samples between the picture's own
    // pixels, none from beyond its edges. The run of the row where the
    // samples fall there: lo <= u + i du < hi on both axes.
    int first = 0, last = n;  // [first, last)
    const auto clip = [&](int64_t start, int64_t step, int64_t hi) {
      if (step == 0) {
        if (start < lo || start >= hi) last = first;
        return;
      }
      // i > (lo − start) / step … and so on, widened by a pixel and checked below.
      double i0 = static_cast<double>(lo - start) / static_cast<double>(step);
      double i1 = static_cast<double>(hi - start) / static_cast<double>(step);
      if (i0 > i1) std::swap(i0, i1);
      first = std::max(first, static_cast<int>(std::floor(i0)) - 1);
      last = std::min(last, static_cast<int>(std::ceil(i1)) + 1);
    };
    clip(u, du, hi_u);
    clip(v, dv, hi_v);
    first = std::clamp(first, 0, n);
    last = std::clamp(last, first, n);
    std::fill(row, row + n, 0u);
    const Uint8* live_out = &out_[static_cast<size_t>(j / kTile) * out_w];
    const int64_t u0 = u, v0 = v;
    for (int i = first; i < last; ++i) {
      if (!live_out[i / kTile]) {
        i = (i / kTile + 1) * kTile - 1;  // on to the next tile
        continue;
      }
      u = u0 + i * du;
      v = v0 + i * dv;
      if (u < lo || v < lo || u >= hi_u || v >= hi_v) continue;
      const int bu = static_cast<int>(u >> 16), bv = static_cast<int>(v >> 16);
      if (!live_[static_cast<size_t>(bv / kTile) * tiles_w_ + bu / kTile]) continue;
      const uint64_t fx = static_cast<uint64_t>((u >> 8) & 0xff), fy = static_cast<uint64_t>((v >> 8) & 0xff);
      const uint64_t* p = &pixels_[static_cast<size_t>(bv) * pw + bu];
      // Two smoothings of the four channels at once, along the row and then
      // across, each of them 8 bits of weight.
      constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
      const uint64_t top = ((p[0] * (256 - fx) + p[1] * fx) >> 8) & kLanes;
      const uint64_t bottom = ((p[pw] * (256 - fx) + p[pw + 1] * fx) >> 8) & kLanes;
      uint64_t out = ((top * (256 - fy) + bottom * fy) >> 8) & kLanes;
      out = (out | (out >> 8)) & 0x0000ffff0000ffffull;
      row[i] = static_cast<Uint32>(out | (out >> 16));
    }
  }
  // The parts of the box to draw: in bands of kBlock tiles, the runs of
  // blocks of kBlock × kBlock tiles that hold a tile that may not be clear.
  parts_.clear();
  const int px = kTile * kBlock;
  for (int bj = 0; bj * kBlock < out_h; ++bj) {
    int run = -1;
    // One block past the last, where a run still open ends.
    const int blocks = (out_w + kBlock - 1) / kBlock;
    for (int bi = 0; bi <= blocks; ++bi) {
      bool live = false;
      for (int tj = bj * kBlock; tj < std::min(out_h, (bj + 1) * kBlock) && !live; ++tj) {
        for (int ti = bi * kBlock; ti < std::min(out_w, (bi + 1) * kBlock) && !live; ++ti) {
          live = out_[static_cast<size_t>(tj) * out_w + ti] != 0;
        }
      }
      if (live && run < 0) run = bi;
      if (!live && run >= 0) {
        const int x = run * px, y = bj * px;
        parts_.push_back({x, y, std::min(n, bi * px) - x, std::min(m, y + px) - y});
        run = -1;
      }
    }
  }
  locked_ = static_cast<const Uint8*>(locked);
  locked_pitch_ = pitch;
  return true;
}

void Turner::keep(const Key& key) {
  // The texture is still locked on the fresh turn. Most of a part is clear
  // (thin arms, a faint ring): what is kept is, row by row, the runs of the
  // parts' pixels that are not, joined where a short gap between two costs
  // less than a run's place.
  if (store_) {
    const size_t runs_at = kept_runs_.size(), pixels_at = kept_pixels_.size();
    for (const SDL_Rect& p : parts_) {
      for (int j = 0; j < p.h; ++j) {
        const auto* row = reinterpret_cast<const Uint32*>(locked_ + static_cast<size_t>(p.y + j) * locked_pitch_);
        int i = p.x;
        const int end = p.x + p.w;
        while (i < end) {
          while (i < end && !row[i]) ++i;
          if (i == end) break;
          int last = i;  // the run's last pixel that is not clear
          for (int k = i + 1; k < end && k <= last + kGap; ++k) {
            if (row[k]) last = k;
          }
          kept_runs_.push_back({static_cast<Uint16>(p.y + j), static_cast<Uint16>(i), static_cast<Uint16>(last + 1 - i)});
          kept_pixels_.insert(kept_pixels_.end(), row + i, row + last + 1);
          i = last + 1;
        }
      }
    }
    const size_t runs = kept_runs_.size() - runs_at, pixels = kept_pixels_.size() - pixels_at;
    // A kept turn's place in the table, its parts, runs and pixels.
    const size_t cost = pixels * sizeof(Uint32) + runs * sizeof(Run) + parts_.size() * sizeof(SDL_Rect) + sizeof(Kept) +
                        4 * sizeof(void*);
    if (store_->take(cost)) {
      kept_bytes_ += cost;
      kept_.emplace(key, Kept{last_box_fresh_, last_at_fresh_, static_cast<uint32_t>(kept_parts_.size()),
                              static_cast<uint32_t>(parts_.size()), runs_at, runs, pixels_at});
      kept_parts_.insert(kept_parts_.end(), parts_.begin(), parts_.end());
    } else {
      kept_runs_.resize(runs_at);
      kept_pixels_.resize(pixels_at);
    }
  }
  SDL_UnlockTexture(texture_);
  locked_ = nullptr;
}

bool Turner::copy_kept(const Kept& k) {
  void* locked = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture_, &k.box, &locked, &pitch) != 0) return false;
  Uint8* to = static_cast<Uint8*>(locked);
  parts_.assign(kept_parts_.begin() + k.first_part, kept_parts_.begin() + k.first_part + k.parts);
  // The parts cleared, and the runs put back.
  for (const SDL_Rect& p : parts_) {
    for (int j = 0; j < p.h; ++j) {
      std::memset(to + static_cast<size_t>(p.y + j) * pitch + static_cast<size_t>(p.x) * 4, 0, static_cast<size_t>(p.w) * 4);
    }
  }
  const Uint32* from = kept_pixels_.data() + k.pixels;
  for (size_t r = k.first_run; r < k.first_run + k.runs; ++r) {
    const Run& run = kept_runs_[r];
    std::memcpy(to + static_cast<size_t>(run.y) * pitch + static_cast<size_t>(run.x) * 4, from, run.n * 4u);
    from += run.n;
  }
  SDL_UnlockTexture(texture_);
  return true;
}

}  // namespace carom::sdl
