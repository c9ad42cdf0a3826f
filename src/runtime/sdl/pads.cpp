/*
 * Turns SDL controller events into pad events. take() keeps open_ in step with the pads plugged
 * in, keyed by instance id, and remembers the left stick's position between events.
 */
#include "runtime/sdl/pads.h"

#include <optional>

namespace carom::sdl {

namespace {

std::optional<PadButton> game_button(Uint8 b) {
  switch (b) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::a;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::b;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::start;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::right;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::lb;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::rb;
    // Other buttons give no event, though take() still claims them as a pad's.
    default: return std::nullopt;
  }
}

}  // namespace

Pads::~Pads() {
  for (auto& [id, pad] : open_) SDL_GameControllerClose(pad);
}

bool Pads::take(const SDL_Event& e, std::vector<PadEvent>& out) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED: {
      // Here which is a device index; the instance id, which names the pad in later events, is
      // known only once it is open.
      SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
      if (!pad) return true;
      const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
      if (open_.count(id)) {
        // A second opening returns the same pad with its use count raised, so this close only
        // undoes that one.
        SDL_GameControllerClose(pad);  // told twice (at start-up SDL may)
        return true;
      }
      open_[id] = pad;
      out.push_back({PadEvent::Kind::connected});
      return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
      auto it = open_.find(e.cdevice.which);
      if (it == open_.end()) return true;
      SDL_GameControllerClose(it->second);
      open_.erase(it);
      out.push_back({PadEvent::Kind::disconnected});
      return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto b = game_button(e.cbutton.button)) {
        out.push_back({PadEvent::Kind::button, *b, e.type == SDL_CONTROLLERBUTTONDOWN});
      }
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      // The range is -32768 to 32767, so the far end gives about -1.00003 and is cut to -1.
      const double v = e.caxis.value / 32767.0;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        x_ = v < -1 ? -1 : v;
      } else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        y_ = v < -1 ? -1 : v;
      } else {
        return true;
      }
      // An axis event carries one axis, so the other comes from the last value kept.
      out.push_back({PadEvent::Kind::stick, PadButton::a, false, x_, y_});
      return true;
    }
    default:
      return false;
  }
}

}  // namespace carom::sdl
