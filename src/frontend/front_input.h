// The window's and the page's input on its way to the world: the mouse,
// fingers and keys (runtime/sdl/input.h) and the gamepads (runtime/sdl/pads.h),
// all through the navigator, which adds the focus ring and the pad's meaning.
#pragma once

#include <SDL.h>

#include <vector>

#include "game/navigation.h"
#include "runtime/sdl/input.h"
#include "runtime/sdl/pads.h"

namespace carom {

class FrontInput {
 public:
  // Takes one event; true when it was input for the game.
  bool take(const SDL_Event& e, const sdl::PortMap& map, const sdl::WindowSize& size);
  // Hands what was gathered since the last call to the world, in order,
  // through the game's navigator.
  void deliver(World& w, Navigator& nav);

 private:
  sdl::InputMapper input_;
  sdl::Pads pads_;
  std::vector<sdl::PadEvent> pad_events_;
};

}  // namespace carom
