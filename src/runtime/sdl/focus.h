// The click that brings the window back into focus is the player's way back
// to the game, not a move in it: its press and its release are dropped. A
// press counts as that click when it comes while the window is unfocused or
// within a moment of the window gaining the focus (window managers send the
// two in either order); a focus said again while the window has it is no
// return. Touches never focus a window and always pass.
#pragma once

#include <SDL.h>

namespace carom::sdl {

class FocusClicks {
 public:
  // How soon after the focus arrives a press still counts as the focusing click.
  static constexpr Uint32 kFocusClickMs = 250;

  // Takes every event of the window in order; true when it is to be dropped.
  bool swallow(const SDL_Event& e);
  bool focused() const { return focused_; }

 private:
  bool focused_ = true;     // a window that never heard otherwise has the focus
  bool armed_ = false;      // the focus came back and no press has come since
  Uint32 gained_at_ = 0;    // when it came back (SDL ticks)
  bool swallowing_ = false; // the focusing press was dropped: its release goes too
  bool clicked_away_ = false;  // a press came while unfocused: that was the focusing click
};

}  // namespace carom::sdl
