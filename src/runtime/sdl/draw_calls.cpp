/*
 * Carries out drawing calls held as values, compares them and bounds the pixels they touch.
 * perform() maps a call onto SDL and sets the colours or modulation it draws with, while a clip
 * rectangle stays in force for the calls after it. replay() feeds one recorded frame through
 * perform(). Calls only point at textures and turners, so those must still exist when a call is
 * performed.
 */
#include "runtime/sdl/draw_calls.h"

#include <cmath>

#include "runtime/sdl/turner.h"

namespace carom::sdl {

void perform(SDL_Renderer* renderer, const DrawCall& c) {
  switch (c.op) {
    case DrawCall::Op::clear:
      SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderClear(renderer);
      break;
    case DrawCall::Op::fill:
      SDL_SetRenderDrawBlendMode(renderer, c.blend);
      SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(renderer, &c.dst);
      break;
    case DrawCall::Op::copy:
    case DrawCall::Op::copy_ex:
      // Blend and modulation stay with the texture in SDL, so they are set again here, whatever
      // its last draw left.
      SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_SetTextureAlphaMod(c.texture, c.a);
      SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
      if (c.op == DrawCall::Op::copy) {
        SDL_RenderCopyF(renderer, c.texture, c.whole ? nullptr : &c.src, &c.dst);
      } else {
        SDL_RenderCopyExF(renderer, c.texture, c.whole ? nullptr : &c.src, &c.dst, c.angle, &c.centre, c.flip);
      }
      break;
    case DrawCall::Op::turned: {
      SDL_Rect box, at;
      // Only the corner is cut to a whole pixel, the centre keeps its fraction: corner 10.7 with
      // centre 5.5 turns about 15.5, not 16.2.
      SDL_Texture* t = c.turner->turn(c.angle, static_cast<int>(c.dst.x) + static_cast<double>(c.centre.x),
                                      static_cast<int>(c.dst.y) + static_cast<double>(c.centre.y), box, at);
      if (!t) break;
      SDL_SetTextureAlphaMod(t, c.a);
      SDL_SetTextureColorMod(t, c.r, c.g, c.b);
      // Only the parts of the box that may not be clear: the renderer
      // blends every pixel it is given, and most of a turned hazard's box is clear.
      for (const SDL_Rect& part : c.turner->parts()) {
        // A part is in the texture's own pixels and `at` shifts it to the target: with `at` (100,
        // 50), a part at (8, 4) lands at (108, 54).
        const SDL_Rect to{at.x + part.x, at.y + part.y, part.w, part.h};
        SDL_RenderCopy(renderer, t, &part, &to);
      }
      break;
    }
    case DrawCall::Op::clip: SDL_RenderSetClipRect(renderer, &c.src); break;
    case DrawCall::Op::unclip: SDL_RenderSetClipRect(renderer, nullptr); break;
  }
}

void DrawRecording::replay(SDL_Renderer* renderer, size_t i) const {
  // Frame 0 has no earlier end to start from. With ends 3 and 7, frame 1 runs calls 3 to 6; `i`
  // must be below frames().
  const size_t from = i == 0 ? 0 : frame_ends[i - 1];
  for (size_t k = from; k < frame_ends[i]; ++k) perform(renderer, calls[k]);
}

}  // namespace carom::sdl

namespace carom::sdl {

bool same(const DrawCall& a, const DrawCall& b) {
  const auto rect = [](const SDL_Rect& p, const SDL_Rect& q) { return p.x == q.x && p.y == q.y && p.w == q.w && p.h == q.h; };
  // Fields the op does not use count too, so two clears that differ only in `dst` are told apart.
  return a.op == b.op && a.blend == b.blend && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a &&
         a.whole == b.whole && a.texture == b.texture && rect(a.src, b.src) && a.dst.x == b.dst.x &&
         a.dst.y == b.dst.y && a.dst.w == b.dst.w && a.dst.h == b.dst.h && a.angle == b.angle &&
         a.centre.x == b.centre.x && a.centre.y == b.centre.y && a.flip == b.flip && a.turner == b.turner;
}

SDL_Rect reach(const DrawCall& c) {
  switch (c.op) {
    case DrawCall::Op::fill:
    case DrawCall::Op::copy: {
      // The renderer draws from whole pixels; a pixel more on each side.
      const int x0 = static_cast<int>(std::floor(c.dst.x)) - 1, y0 = static_cast<int>(std::floor(c.dst.y)) - 1;
      // For x 10.5 and width 20 the span is 9 to 32, so 23 pixels wide.
      const int x1 = static_cast<int>(std::ceil(c.dst.x + c.dst.w)) + 1;
      const int y1 = static_cast<int>(std::ceil(c.dst.y + c.dst.h)) + 1;
      return {x0, y0, x1 - x0, y1 - y0};
    }
    case DrawCall::Op::copy_ex:
    case DrawCall::Op::turned: {
      // Turned about its centre: within the circle through its farthest corner.
      const double cx = static_cast<int>(c.dst.x) + static_cast<double>(c.centre.x);
      const double cy = static_cast<int>(c.dst.y) + static_cast<double>(c.centre.y);
      const double dx = std::max(std::abs(c.centre.x), std::abs(c.dst.w - c.centre.x));
      const double dy = std::max(std::abs(c.centre.y), std::abs(c.dst.h - c.centre.y));
      // A turner knows how far its opaque pixels reach.
      const double r = (c.op == DrawCall::Op::turned ? c.turner->reach() : std::hypot(dx, dy)) + 2;
      const int x0 = static_cast<int>(std::floor(cx - r)), y0 = static_cast<int>(std::floor(cy - r));
      const int x1 = static_cast<int>(std::ceil(cx + r)), y1 = static_cast<int>(std::ceil(cy + r));
      return {x0, y0, x1 - x0, y1 - y0};
    }
    // Empty for a clear as well, though that fills the whole target: the caller has to tell this
    // case by `op`.
    default: return {0, 0, 0, 0};
  }
}

}  // namespace carom::sdl
