// The renderer calls a frame is made of, as plain values. The canvas issues
// every one of its SDL drawing calls through `perform`, and can keep a copy of
// them: the drawing benchmark replays such a copy alone, to see what the
// calls cost without the game around them.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace carom::sdl {

class Turner;

struct DrawCall {
  // turned: `turner`'s picture turned by `angle` about `centre`, from the
  // whole pixel of `dst`'s corner, as copy_ex would draw it.
  enum class Op : Uint8 { clear, fill, copy, copy_ex, clip, unclip, turned };
  Op op = Op::clear;
  SDL_BlendMode blend = SDL_BLENDMODE_NONE;
  // The draw colour (clear, fill), or the texture's colour and alpha
  // modulation (copy, copy_ex).
  Uint8 r = 255, g = 255, b = 255, a = 255;
  bool whole = true;  // copy the whole texture (else `src`)
  SDL_Texture* texture = nullptr;
  SDL_Rect src{};  // copy: the part of the texture; clip: the clip rectangle
  SDL_FRect dst{};
  double angle = 0;  // copy_ex: clockwise degrees about `centre`, relative to `dst`
  SDL_FPoint centre{};
  SDL_RendererFlip flip = SDL_FLIP_NONE;
  Turner* turner = nullptr;
};

void perform(SDL_Renderer* renderer, const DrawCall& call);
// Whether two calls draw the same (given the same textures).
bool same(const DrawCall& a, const DrawCall& b);
// The window pixels a drawing call may touch (for clear, clip and unclip: none).
SDL_Rect reach(const DrawCall& call);

// The calls of a run of frames.
struct DrawRecording {
  std::vector<DrawCall> calls;
  std::vector<size_t> frame_ends;  // index in `calls` after each frame's last call

  size_t frames() const { return frame_ends.size(); }
  // Performs the calls of frame `i` (not the present).
  void replay(SDL_Renderer* renderer, size_t i) const;
};

}  // namespace carom::sdl
