#include "runtime/sdl/input.h"

namespace carom::sdl {

void InputMapper::pointer(PointerAction action, double px, double py, const PortMap& map) {
  const Vec2 at = map.to_scene({px, py});
  if (action == PointerAction::move && !pending_.empty() && pending_.back().pointer &&
      pending_.back().action == PointerAction::move) {
    pending_.back().at = at;
    return;
  }
  pending_.push_back({true, action, at, false, 0});
}

bool InputMapper::take(const SDL_Event& e, const PortMap& map, const WindowSize& size) {
  // Mouse positions are in points; the frame is drawn in pixels.
  const double sx = static_cast<double>(size.pixels_w) / std::max(1, size.points_w);
  const double sy = static_cast<double>(size.pixels_h) / std::max(1, size.points_h);
  switch (e.type) {
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      pointer(PointerAction::move, e.motion.x * sx, e.motion.y * sy, map);
      return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::press : PointerAction::release, e.button.x * sx,
              e.button.y * sy, map);
      return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Finger positions run from 0 to 1 across the window.
      const double px = e.tfinger.x * size.pixels_w, py = e.tfinger.y * size.pixels_h;
      if (e.type == SDL_FINGERDOWN) {
        if (finger_down_) return false;  // a second finger is not the pointer
        finger_down_ = true;
        finger_ = e.tfinger.fingerId;
        pointer(PointerAction::press, px, py, map);
        return true;
      }
      if (!finger_down_ || e.tfinger.fingerId != finger_) return false;
      if (e.type == SDL_FINGERUP) {
        finger_down_ = false;
        pointer(PointerAction::release, px, py, map);
      } else {
        pointer(PointerAction::move, px, py, map);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode k = e.key.keysym.sym;
      if (k != SDLK_BACKSPACE && k != SDLK_ESCAPE && k != SDLK_AC_BACK) return false;
      if (e.key.repeat) return true;  // held down: one press only
      pending_.push_back({false, PointerAction::move, {}, e.type == SDL_KEYDOWN, kBackKey});
      return true;
    }
    default:
      return false;
  }
}

void InputMapper::deliver(World& w) {
  for (const GameInput& in : pending_) {
    if (in.pointer) {
      w.push_pointer(in.action, in.at.x, in.at.y);
    } else {
      w.push_key(in.down, in.key);
    }
  }
  pending_.clear();
}

}  // namespace carom::sdl
