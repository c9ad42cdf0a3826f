/*
 * Collects window events as game input and hands it to the world in one go. take() filters an
 * event, brings pointer positions to drawing pixels and queues them through pointer(), and queues
 * keys itself; deliver() then plays the queue in order and empties it. Positions are converted as
 * the event arrives, so they follow the map passed at that moment.
 */
#include "runtime/sdl/input.h"

#include "runtime/keys.h"

namespace carom::sdl {

namespace {

// The game's code of a key, or 0 for keys the game does not use.
int game_key(SDL_Keycode k) {
  switch (k) {
    case SDLK_BACKSPACE:
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return keys::back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return keys::enter;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return keys::shift;
    case SDLK_SPACE: return keys::space;
    case SDLK_LEFT: return keys::left;
    case SDLK_RIGHT: return keys::right;
    case SDLK_UP: return keys::up;
    case SDLK_DOWN: return keys::down;
    case SDLK_p: return keys::p;
    case SDLK_r: return keys::r;
    default: return 0;
  }
}

bool is_arrow(int key) { return key == keys::left || key == keys::right || key == keys::up || key == keys::down; }

}  // namespace

void InputMapper::pointer(PointerAction action, double px, double py, const PortMap& map) {
  const Vec2 at = map.to_scene({px, py});
  // Only a move right behind another is merged; a press or key between them keeps its place. Move,
  // move, press, move leaves three entries.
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
  // The floor of 1 avoids dividing by a zero size. With 1600 pixels on 800 points, a mouse at 100
  // lands on 200.
  const double sy = static_cast<double>(size.pixels_h) / std::max(1, size.points_h);
  switch (e.type) {
    case SDL_MOUSEMOTION:
      // SDL can report a touch as mouse events too; the finger cases already handle it, so taking
      // these would count the touch twice.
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
      // When the first finger lifts, another still resting does not take over: only a new touch
      // becomes the pointer.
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
      const int key = game_key(e.key.keysym.sym);
      if (!key) return false;
      // Held down: one press only, except that a held arrow key goes on aiming.
      if (e.key.repeat && !is_arrow(key)) return true;
      pending_.push_back({false, PointerAction::move, {}, e.type == SDL_KEYDOWN, key});
      return true;
    }
    default:
      return false;
  }
}

// Nothing may be queued while the loop runs, as growing the vector would invalidate it, so the
// world's push calls must not lead back to take().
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
