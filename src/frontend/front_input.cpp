/*
 * Gathers SDL events as they arrive and later hands them on in one go, pointer events to the world
 * and keys and pads to the navigator.
 */
#include "frontend/front_input.h"

namespace carom {

bool FrontInput::take(const SDL_Event& e, const sdl::PortMap& map, const sdl::WindowSize& size) {
  // The pads see only events the mapper did not take.
  return input_.take(e, map, size) || pads_.take(e, pad_events_);
}

void FrontInput::deliver(World& w, Navigator& nav) {
  for (const sdl::GameInput& in : input_.pending()) {
    if (in.pointer) {
      w.push_pointer(in.action, in.at.x, in.at.y);
      nav.pointer_used();
    } else {
      nav.key(w, in.down, in.key);
    }
  }
  input_.clear();
  // Pad events follow all pointer and key input of the same call, whatever order they arrived in.
  for (const sdl::PadEvent& p : pad_events_) {
    switch (p.kind) {
      case sdl::PadEvent::Kind::connected: nav.pad_connected(w, true); break;
      case sdl::PadEvent::Kind::disconnected: nav.pad_connected(w, false); break;
      case sdl::PadEvent::Kind::button: nav.pad_button(w, p.button, p.down); break;
      case sdl::PadEvent::Kind::stick: nav.pad_stick(w, p.x, p.y); break;
    }
  }
  pad_events_.clear();
}

}  // namespace carom
