// Turns window events into the game's input: mouse button 1 and the first
// finger on a touchscreen are the pointer; Backspace, Escape and the phone's
// Back button are the back key; the other keys the game uses keep their codes
// (runtime/keys.h). Pointer positions go to scene coordinates
// through the transform of the frame on the screen. Moves between two
// frames are merged into the last one.
#pragma once

#include <SDL.h>

#include <vector>

#include "runtime/sdl/port_map.h"
#include "runtime/world.h"

namespace carom::sdl {

// The window's size in the units of mouse events (points) and in drawing
// pixels; they differ on high-density screens.
struct WindowSize {
  int points_w = 1, points_h = 1;
  int pixels_w = 1, pixels_h = 1;
};

struct GameInput {
  bool pointer = true;  // false: a key
  PointerAction action = PointerAction::move;
  Vec2 at;              // scene coordinates
  bool down = false;    // key
  int key = 0;
};

class InputMapper {
 public:
  // Takes one event; returns true when it was input for the game.
  bool take(const SDL_Event& e, const PortMap& map, const WindowSize& size);
  // Hands the input gathered since the last call to the world, in order.
  void deliver(World& w);
  const std::vector<GameInput>& pending() const { return pending_; }
  void clear() { pending_.clear(); }

 private:
  void pointer(PointerAction action, double px, double py, const PortMap& map);
  std::vector<GameInput> pending_;
  bool finger_down_ = false;
  SDL_FingerID finger_ = 0;
};

}  // namespace carom::sdl
