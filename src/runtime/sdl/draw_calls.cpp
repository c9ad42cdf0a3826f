#include "runtime/sdl/draw_calls.h"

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
      SDL_SetTextureBlendMode(c.texture, c.blend);
      SDL_SetTextureAlphaMod(c.texture, c.a);
      SDL_SetTextureColorMod(c.texture, c.r, c.g, c.b);
      if (c.op == DrawCall::Op::copy) {
        SDL_RenderCopyF(renderer, c.texture, c.whole ? nullptr : &c.src, &c.dst);
      } else {
        SDL_RenderCopyExF(renderer, c.texture, c.whole ? nullptr : &c.src, &c.dst, c.angle, &c.centre, c.flip);
      }
      break;
    case DrawCall::Op::clip: SDL_RenderSetClipRect(renderer, &c.src); break;
    case DrawCall::Op::unclip: SDL_RenderSetClipRect(renderer, nullptr); break;
  }
}

void DrawRecording::replay(SDL_Renderer* renderer, size_t i) const {
  const size_t from = i == 0 ? 0 : frame_ends[i - 1];
  for (size_t k = from; k < frame_ends[i]; ++k) perform(renderer, calls[k]);
}

}  // namespace carom::sdl
