// Gamepads through SDL's game controller interface: every pad plugged in is
// opened (also while the game runs) and closed when it is pulled out; its
// buttons and left stick come out as the game's pad input. Pads of every
// kind SDL knows read alike: A, B, Start, the d-pad, the shoulder buttons.
#pragma once

#include <SDL.h>

#include <map>
#include <vector>

#include "runtime/keys.h"

namespace carom::sdl {

struct PadEvent {
  enum class Kind { connected, disconnected, button, stick } kind;
  PadButton button = PadButton::a;
  bool down = false;
  double x = 0, y = 0;  // the left stick, -1 … 1 each (y grows downward)
};

class Pads {
 public:
  Pads() = default;
  ~Pads();
  Pads(const Pads&) = delete;
  Pads& operator=(const Pads&) = delete;
  // Takes one event; true when it was a pad's, with what it means in `out`.
  bool take(const SDL_Event& e, std::vector<PadEvent>& out);
  int count() const { return static_cast<int>(open_.size()); }

 private:
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  double x_ = 0, y_ = 0;
};

}  // namespace carom::sdl
