#include "runtime/sdl/focus.h"

namespace carom::sdl {

namespace {

bool is_left_mouse(const SDL_Event& e) {
  return (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) && e.button.which != SDL_TOUCH_MOUSEID &&
         e.button.button == SDL_BUTTON_LEFT;
}

}  // namespace

bool FocusClicks::swallow(const SDL_Event& e) {
  if (e.type == SDL_WINDOWEVENT) {
    if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
      focused_ = false;
      armed_ = false;
      clicked_away_ = false;
    } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused_) {
      // Only a focus that was gone comes back: the page is told of the focus
      // again while it has it (its canvas focused once the game is up), and a
      // press just after that is the player's first move, not a way back.
      focused_ = true;
      armed_ = !clicked_away_;
      gained_at_ = e.window.timestamp;
    }
    return false;
  }
  if (!is_left_mouse(e)) return false;
  if (e.type == SDL_MOUSEBUTTONUP) {
    const bool drop = swallowing_;
    swallowing_ = false;
    return drop;
  }
  if (!focused_) clicked_away_ = true;
  const bool focusing = !focused_ || (armed_ && e.button.timestamp - gained_at_ <= kFocusClickMs);
  armed_ = false;
  swallowing_ = focusing;
  return focusing;
}

}  // namespace carom::sdl
