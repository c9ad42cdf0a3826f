/*
 * Decides whether a blended draw can be swapped for a cheaper one, and makes and keeps the copies
 * this takes. prepared() turns a call into a key, finds or creates its group, and answers with a
 * plain copy, a turned call or nullptr. A missing turn comes from make(), which draws it through
 * read_alone() onto a clear target and trims the result found in pixels_. Two sums run alongside:
 * reserved_ holds the estimates weighed against the budget, bytes_ the size of copies and turners
 * that exist; drop() takes a group out of both.
 */
#include "runtime/sdl/copy_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace carom::sdl {

namespace {

// The centre may lie outside the picture, so each axis takes its farther side: 40 × 30 about (20,
// 15) gives 25, about (0, 0) gives 50.
double corner_radius(double w, double h, double cx, double cy) {
  const double dx = std::max(std::abs(cx), std::abs(w - cx));
  const double dy = std::max(std::abs(cy), std::abs(h - cy));
  return std::hypot(dx, dy);
}

// What the turns of a w × h picture take on average: the box around a
// turned rectangle, over every angle.
size_t average_turn_bytes(int w, int h) {
  // The box at angle t is w·|cos t| + h·|sin t| by w·|sin t| + h·|cos t|, and |sin t · cos t|
  // averages 1/π. For 40 × 30 that makes 1995 pixels, so 7980 bytes.
  const double area = double(w) * h + (double(w) * w + double(h) * h) / std::numbers::pi;
  return static_cast<size_t>(area) * 4;
}

}  // namespace

bool CopyCache::Key::operator==(const Key& o) const {
  return texture == o.texture && src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h &&
         w == o.w && h == o.h && cx == o.cx && cy == o.cy && flip == o.flip;
}

size_t CopyCache::KeyHash::operator()(const Key& k) const {
  uint64_t h = reinterpret_cast<uintptr_t>(k.texture);
  auto mix = [&h](uint64_t v) { h = (h ^ v) * 0x100000001b3ull; };
  // Cut to 32 bits before widening: a negative x, such as the -1 of a whole-texture key, would
  // otherwise fill the upper half and blot out y.
  mix(static_cast<uint32_t>(k.src.x) | uint64_t(static_cast<uint32_t>(k.src.y)) << 32);
  mix(static_cast<uint32_t>(k.src.w) | uint64_t(static_cast<uint32_t>(k.src.h)) << 32);
  mix(static_cast<uint32_t>(k.w) | uint64_t(static_cast<uint32_t>(k.h)) << 32);
  uint32_t cx, cy;
  std::memcpy(&cx, &k.cx, 4);
  std::memcpy(&cy, &k.cy, 4);
  mix(cx | uint64_t(cy) << 32);
  mix(static_cast<uint64_t>(k.flip));
  return static_cast<size_t>(h ^ (h >> 29));
}

CopyCache::CopyCache(SDL_Renderer* renderer, size_t budget_bytes) : renderer_(renderer), budget_(budget_bytes) {
  store_.room = budget_bytes;
}

CopyCache::~CopyCache() { clear(); }

double CopyCache::step_for(double radius) {
  // A turn of `step` degrees moves the farthest corner by radius × step (in
  // radians); the nearest kept turn is at most half a step away.
  const double limit = 180 / std::numbers::pi / std::max(radius, 1.0);
  for (int whole : {30, 24, 20, 18, 15, 12, 10, 9, 8, 6, 5, 4, 3, 2, 1}) {
    if (whole <= limit) return whole;
  }
  // Below one degree the step is one over a whole number, so it still divides the circle: radius
  // 100 gives a limit of 0.573, and 1 / ceil(1.745) is 0.5, or 720 turns.
  return 1.0 / std::ceil(1 / limit);
}

// The emptied group keeps its `kept` flag, so the callers must take it out of the map right after:
// prepared() would index into its empty turns.
void CopyCache::drop(Group& g) {
  ++given_back_;
  for (Turn& t : g.turns) {
    if (t.texture) {
      bytes_ -= static_cast<size_t>(t.w) * t.h * 4;
      SDL_DestroyTexture(t.texture);
    }
  }
  reserved_ -= g.reserved;
  if (g.turner) bytes_ -= g.turner->bytes();
  g.turner.reset();
  g.turns.clear();
  g.reserved = 0;
}

size_t CopyCache::kept_turns() const {
  size_t n = 0;
  for (const auto& [key, g] : groups_) n += g.turner ? g.turner->kept() : 0;
  return n;
}

long CopyCache::turns_made() const {
  long n = 0;
  for (const auto& [key, g] : groups_) n += g.turner ? g.turner->made() : 0;
  return n;
}

void CopyCache::clear() {
  for (auto& [key, g] : groups_) drop(g);
  groups_.clear();
}

// Keys hold the bare pointer, and a later texture may get the same address; copies left behind
// would then be drawn for it.
void CopyCache::forget(SDL_Texture* texture) {
  for (auto it = groups_.begin(); it != groups_.end();) {
    if (it->first.texture == texture) {
      drop(it->second);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
}

void CopyCache::forget_unused_since(long frame) {
  for (auto it = groups_.begin(); it != groups_.end();) {
    // Pictures left out for the budget are weighed again at their next draw.
    if (it->second.used < frame || !it->second.kept) {
      drop(it->second);
      it = groups_.erase(it);
    } else {
      ++it;
    }
  }
}

const DrawCall* CopyCache::prepared(const DrawCall& call, long frame) {
  const bool turns = call.op == DrawCall::Op::copy_ex;
  // Resizes get flip -1 and a zero centre, which keeps them apart from turns. Sizes are cut to
  // whole pixels, so widths 40.2 and 40.9 find the same copy.
  const Key key{call.texture,
                call.whole ? SDL_Rect{-1, -1, -1, -1} : call.src,
                static_cast<int>(call.dst.w),
                static_cast<int>(call.dst.h),
                turns ? call.centre.x : 0.0f,
                turns ? call.centre.y : 0.0f,
                turns ? static_cast<int>(call.flip) : -1};
  if (key.w <= 0 || key.h <= 0 || call.blend != SDL_BLENDMODE_BLEND) return nullptr;
  if (!turns) {
    if (call.op != DrawCall::Op::copy || call.whole || (call.src.w == key.w && call.src.h == key.h)) return nullptr;
  }
  auto it = groups_.find(key);
  if (it == groups_.end()) {
    Group g;
    g.step = turns ? step_for(corner_radius(key.w, key.h, key.cx, key.cy)) : 360;
    const size_t count = static_cast<size_t>(std::lround(360 / g.step));
    const size_t need = turns ? count * average_turn_bytes(key.w, key.h) : size_t(key.w) * key.h * 4;
    // The whole circle is reserved before any turn exists, so an admitted group can go on filling
    // in turns. 40 × 30 about its middle has step 2: 180 turns of 7980 bytes, 1436400 in all.
    if (reserved_ + need <= budget_) {
      g.kept = true;
      g.reserved = need;
      reserved_ += need;
      g.turns.resize(count);
    } else if (turns && (g.turner = make_turner(key, call))) {
      g.kept = true;
      bytes_ += g.turner->bytes();
    }
    // A refused picture is stored too, so that it is not weighed and read back again on every
    // draw.
    it = groups_.emplace(key, std::move(g)).first;
  }
  Group& g = it->second;
  g.used = frame;
  if (!g.kept) return nullptr;
  if (g.turner) {
    // Quarter turns the renderer makes by moving pixels, which is cheap.
    if (std::fmod(call.angle, 90.0) == 0) return nullptr;
    out_ = call;
    out_.op = DrawCall::Op::turned;
    out_.turner = g.turner.get();
    return &out_;
  }
  double a = turns ? std::fmod(call.angle, 360.0) : 0;
  if (a < 0) a += 360;
  size_t q = static_cast<size_t>(std::lround(a / g.step));
  // Angles just short of a full circle round up to the count: with step 2, 359.5 gives 180, which
  // is turn 0 again.
  if (q >= g.turns.size()) q = 0;
  Turn& t = g.turns[q];
  if (!t.made) make(key, call, static_cast<double>(q) * g.step, t);
  out_ = call;
  out_.op = DrawCall::Op::copy;
  out_.whole = true;
  out_.texture = t.texture ? t.texture : call.texture;  // an empty copy draws nothing
  // The renderer places a turned or resized picture from the whole pixel of
  // the draw's corner; so does the copy.
  out_.dst = {static_cast<float>(static_cast<int>(call.dst.x) + t.x), static_cast<float>(static_cast<int>(call.dst.y) + t.y),
              static_cast<float>(t.w), static_cast<float>(t.h)};
  return &out_;
}

std::unique_ptr<Turner> CopyCache::make_turner(const Key& key, const DrawCall& call) {
  // Only plain turns: the picture at its own size, not mirrored.
  if (call.flip != SDL_FLIP_NONE) return nullptr;
  const int w = call.whole ? 0 : call.src.w, h = call.whole ? 0 : call.src.h;
  if (call.whole || w != key.w || h != key.h) return nullptr;
  DrawCall c = call;
  c.op = DrawCall::Op::copy;
  c.blend = SDL_BLENDMODE_NONE;
  c.r = c.g = c.b = c.a = 255;
  c.dst = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  if (read_alone(c, w, h) != Alone::read) return nullptr;
  auto t = std::make_unique<Turner>(renderer_, pixels_.data(), w, h, w, call.centre.x, call.centre.y, &store_);
  if (!t->ready()) return nullptr;
  return t;
}

CopyCache::Alone CopyCache::read_alone(const DrawCall& c, int w, int h) {
  SDL_Texture* target = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!target) return Alone::no_picture;
  SDL_Texture* was = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, target) == 0;
  if (ok) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    perform(renderer_, c);
    pixels_.resize(static_cast<size_t>(w) * h);
    ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), w * 4) == 0;
  }
  // Put back before the target is destroyed, and after a failure too, so that later draws go where
  // they went before.
  SDL_SetRenderTarget(renderer_, was);
  SDL_DestroyTexture(target);
  return ok ? Alone::read : Alone::unread;
}

void CopyCache::make(const Key& key, const DrawCall& call, double angle, Turn& out) {
  out.made = true;
  // A turn is made about the middle of a square that holds it at any angle.
  const bool turns = call.op == DrawCall::Op::copy_ex;
  // pad is the farthest corner's reach plus a margin; px and py then put the centre into pixel pad
  // of the square. 40 × 30 about (20, 15): pad 27, side 56, picture at (7, 12), centre at (27,
  // 27).
  const int pad = turns ? static_cast<int>(std::ceil(corner_radius(key.w, key.h, key.cx, key.cy))) + 2 : 0;
  const int side_w = turns ? 2 * pad + 2 : key.w;
  const int side_h = turns ? 2 * pad + 2 : key.h;
  const int px = turns ? pad - static_cast<int>(std::floor(key.cx)) : 0;
  const int py = turns ? pad - static_cast<int>(std::floor(key.cy)) : 0;
  // Copied, not blended, onto the clear picture: the turned or resized
  // pixels themselves, as the renderer makes them for a blended draw.
  DrawCall c = call;
  c.blend = SDL_BLENDMODE_NONE;
  c.r = c.g = c.b = c.a = 255;
  c.dst = {static_cast<float>(px), static_cast<float>(py), static_cast<float>(key.w), static_cast<float>(key.h)};
  c.angle = angle;
  switch (read_alone(c, side_w, side_h)) {
    case Alone::read: break;
    case Alone::no_picture: return;
    case Alone::unread: out.made = false; return;  // tried again at the next draw
  }
  int x0 = side_w, y0 = side_h, x1 = -1, y1 = -1;
  for (int y = 0; y < side_h; ++y) {
    const Uint32* row = &pixels_[static_cast<size_t>(y) * side_w];
    for (int x = 0; x < side_w; ++x) {
      if (row[x] >> 24) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
    }
  }
  // `made` stays true with no texture and an empty box, so an empty turn is not drawn and searched
  // again.
  if (x1 < 0) return;  // wholly transparent
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return;
  SDL_UpdateTexture(t, nullptr, &pixels_[static_cast<size_t>(y0) * side_w + x0], side_w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  out.texture = t;
  // Measured from the draw's corner, so it can be negative: a box starting at column 2 of the
  // square with px 7 gives -5.
  out.x = x0 - px;
  out.y = y0 - py;
  out.w = w;
  out.h = h;
  bytes_ += static_cast<size_t>(w) * h * 4;
}

}  // namespace carom::sdl
