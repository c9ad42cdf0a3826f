#include "game/navigation.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <tuple>

#include "common/kinds.h"
#include "level/kinds.h"
#include "levelselect/kinds.h"
#include "menu/kinds.h"
#include "progress/progress.h"
#include "runtime/keys.h"

namespace carom {

namespace {

// What the ring can stand on: every button of the game.
constexpr KindId kFocusable[] = {
    kinds::playButton,   kinds::settings,     kinds::creditButton,   kinds::instructButton,
    kinds::checkboxso,   kinds::checkboxsa,   kinds::closeButton,    kinds::prefsButton,
    kinds::levelgotoButton, kinds::arrowleft, kinds::arrowright,     kinds::homebutton,
    kinds::pausebutton,  kinds::resumebutton, kinds::restartbutton,  kinds::retrybutton,
    kinds::ButtonLevels, kinds::restart,      kinds::ButtonNextLevel,
};

constexpr int kRepeatDelay = 20;    // frames a held d-pad waits before it repeats, in play
constexpr int kRepeatEvery = 3;     // and then
constexpr double kDeadZone = 0.25;  // of the stick
constexpr double kStickMove = 0.6;  // outside play: a push this far moves the ring once …
constexpr double kStickRest = 0.3;  // … and it must come back this far first
constexpr double kStickTurns = 2;   // in play: arrow keys a frame at full tilt

bool focusable(const World& w, const Instance& in) {
  if (!in.active() || in.destroyed() || !in.visible) return false;
  bool any = false;
  for (KindId k : kFocusable) any = any || in.is(k);
  if (!any) return false;
  // A locked level's button does nothing.
  if (in.is(kinds::levelgotoButton) && in.role().rfind("level ", 0) == 0 &&
      std::atoi(in.role().c_str() + 6) > w.flags.unlocked_level) {
    return false;
  }
  // In sight (the level map's other pages are not).
  const View& v = w.view();
  if (in.x() < v.left || in.x() > v.left + v.width || in.y() < v.top || in.y() > v.top + v.height) return false;
  return true;
}

// The candidates, the topmost layer only: over a dimmer, what stands in front of it.
template <typename F>
void each_candidate(const World& w, F&& f) {
  const Instance* dimmer = nullptr;
  for (const auto& p : w.instances()) {
    if (p->active() && !p->destroyed() && p->is(kinds::blackscreen)) dimmer = p.get();
  }
  for (const auto& p : w.instances()) {
    const Instance& in = *p;
    if (!focusable(w, in)) continue;
    if (dimmer && in.depth >= dimmer->depth) continue;
    f(in);
  }
}

const Instance* by_id(const World& w, int id) {
  for (const auto& p : w.instances()) {
    if (p->id() == id && p->active() && !p->destroyed()) return p.get();
  }
  return nullptr;
}

bool still_candidate(const World& w, int id) {
  bool found = false;
  each_candidate(w, [&](const Instance& in) { found = found || in.id() == id; });
  return found;
}

// The first candidate in the scene's order (the menu's play button, the
// board's first button; on the level map the highest unlocked level), or the
// nearest to a place.
const Instance* first_candidate(const World& w, Vec2 near, bool by_place) {
  if (!by_place) {
    const Instance* level = nullptr;
    each_candidate(w, [&](const Instance& in) {
      if (in.is(kinds::levelgotoButton)) level = &in;  // the last unlocked one in sight
    });
    if (level) return level;
  }
  const Instance* best = nullptr;
  double best_d = std::numeric_limits<double>::infinity();
  each_candidate(w, [&](const Instance& in) {
    const double d = by_place ? std::hypot(in.x() - near.x, in.y() - near.y) : 0;
    if (!best || d < best_d) {
      best = &in;
      best_d = d;
    }
  });
  return best;
}

}  // namespace

std::optional<PadButton> pad_button_by_name(std::string_view name) {
  static constexpr std::pair<std::string_view, PadButton> kNames[] = {
      {"a", PadButton::a},       {"b", PadButton::b},         {"start", PadButton::start},
      {"up", PadButton::up},     {"down", PadButton::down},   {"left", PadButton::left},
      {"right", PadButton::right}, {"lb", PadButton::lb},     {"rb", PadButton::rb},
  };
  for (const auto& [n, b] : kNames) {
    if (n == name) return b;
  }
  return std::nullopt;
}

bool Navigator::in_play(const World& w) const {
  return progress::level_number(w.scene_name()).has_value() && !w.flags.level_frozen;
}

void Navigator::send(World& w, int key, bool down) { w.push_key(down, key); }

void Navigator::move(World& w, int dx, int dy, int key) {
  const Instance* from = shown_ ? by_id(w, focus_) : nullptr;
  if (!from || !still_candidate(w, focus_)) {
    const Instance* first = first_candidate(w, {}, false);
    if (!first) {
      if (key) send(w, key, true), send(w, key, false);
      return;
    }
    focus_ = first->id();
    shown_ = true;
    return;
  }
  // The nearest in that direction, a sideways step counting double.
  const Instance* best = nullptr;
  double best_score = std::numeric_limits<double>::infinity();
  each_candidate(w, [&](const Instance& in) {
    if (in.id() == from->id()) return;
    const double ax = in.x() - from->x(), ay = in.y() - from->y();
    const double along = ax * dx + ay * dy;
    if (along <= 1) return;
    const double across = std::abs(ax * dy - ay * dx);
    const double score = along + 2 * across;
    if (score < best_score) {
      best = &in;
      best_score = score;
    }
  });
  if (best) {
    focus_ = best->id();
  } else if (dx != 0 && w.scene_name() == "rm_LevelSelection") {
    // The page's edge: on to the next page, as the arrow keys always do there.
    send(w, key, true);
    send(w, key, false);
  }
  shown_ = true;
}

void Navigator::activate(World& w) {
  const Instance* in = shown_ ? by_id(w, focus_) : nullptr;
  if (!in || !still_candidate(w, focus_)) {
    if (first_candidate(w, {}, false)) {
      move(w, 0, 0, 0);  // shows the ring first
    } else {
      // Nothing to focus (the settings board reads the keys itself): Enter.
      send(w, keys::enter, true);
      send(w, keys::enter, false);
    }
    return;
  }
  tap_at_ = {in->x(), in->y()};
  w.push_pointer(PointerAction::press, tap_at_.x, tap_at_.y);
  release_due_ = true;
  press_frame_ = w.frame();  // the frame that sees the press; the release comes with the one after
}

void Navigator::key(World& w, bool down, int key) {
  if (in_play(w)) {
    send(w, key, down);
    return;
  }
  const bool arrow = key == keys::up || key == keys::down || key == keys::left || key == keys::right;
  // On the level map Left and Right turn the page until the ring is asked for.
  const bool map_page_key = w.scene_name() == "rm_LevelSelection" && (key == keys::left || key == keys::right);
  if (arrow && !(map_page_key && !shown_)) {
    if (!down) return;
    const int dx = key == keys::left ? -1 : key == keys::right ? 1 : 0;
    const int dy = key == keys::up ? -1 : key == keys::down ? 1 : 0;
    move(w, dx, dy, key);
    return;
  }
  if ((key == keys::enter || key == keys::space) && shown_ && still_candidate(w, focus_)) {
    if (down) activate(w);
    return;
  }
  send(w, key, down);
}

void Navigator::pad_button(World& w, PadButton b, bool down) {
  switch (b) {
    case PadButton::b:
      send(w, keys::back, down);
      return;
    case PadButton::start:
      if (progress::level_number(w.scene_name())) {
        send(w, keys::p, down);
      } else if (down) {
        activate(w);
      }
      return;
    case PadButton::a:
      if (in_play(w)) {
        send(w, keys::enter, down);
      } else if (down) {
        activate(w);
      }
      return;
    case PadButton::lb:
    case PadButton::rb:
      if (in_play(w)) {
        fine_ = down;
        send(w, keys::shift, down);
      } else if (w.scene_name() == "rm_LevelSelection") {
        send(w, b == PadButton::lb ? keys::left : keys::right, down);
      }
      return;
    case PadButton::up:
    case PadButton::down:
    case PadButton::left:
    case PadButton::right: {
      const int key = b == PadButton::up     ? keys::up
                      : b == PadButton::down ? keys::down
                      : b == PadButton::left ? keys::left
                                             : keys::right;
      if (in_play(w)) {
        send(w, key, down);
        repeat_key_ = down ? key : (repeat_key_ == key ? 0 : repeat_key_);
        repeat_in_ = kRepeatDelay;
        return;
      }
      if (!down) return;
      move(w, key == keys::left ? -1 : key == keys::right ? 1 : 0, key == keys::up ? -1 : key == keys::down ? 1 : 0,
           key);
      return;
    }
  }
}

void Navigator::pad_stick(World& w, double x, double y) {
  stick_x_ = std::abs(x) < kDeadZone ? 0 : x;
  stick_y_ = std::abs(y) < kDeadZone ? 0 : y;
  if (in_play(w)) return;
  const double far = std::max(std::abs(x), std::abs(y));
  if (far < kStickRest) stick_armed_ = true;
  if (far >= kStickMove && stick_armed_) {
    stick_armed_ = false;
    if (std::abs(x) > std::abs(y)) {
      move(w, x < 0 ? -1 : 1, 0, x < 0 ? keys::left : keys::right);
    } else {
      move(w, 0, y < 0 ? -1 : 1, y < 0 ? keys::up : keys::down);
    }
  }
}

void Navigator::pad_connected(World& w, bool connected) {
  if (connected) {
    ++pads_;
    return;
  }
  if (pads_ > 0) --pads_;
  // Nothing stays held by a pad that is gone; a level in play pauses.
  if (fine_) send(w, keys::shift, false);
  fine_ = false;
  repeat_key_ = 0;
  stick_x_ = stick_y_ = 0;
  if (in_play(w) && w.scene_name() != "" && pads_ == 0) {
    send(w, keys::p, true);
    send(w, keys::p, false);
  }
}

void Navigator::before_step(World& w) {
  if (release_due_ && w.frame() > press_frame_) {
    w.push_pointer(PointerAction::release, tap_at_.x, tap_at_.y);
    release_due_ = false;
  }
  // Ids start again in each scene: a new scene's first button takes the ring.
  const bool new_scene = w.scene_index() != scene_;
  scene_ = w.scene_index();
  if (shown_) {
    const Instance* next = nullptr;
    if (new_scene) {
      next = first_candidate(w, {}, false);
    } else if (!by_id(w, focus_)) {
      // The focused button went (a board closed, the page slid on): the
      // nearest one in sight takes the ring.
      next = first_candidate(w, tap_at_, true);
    } else if (!still_candidate(w, focus_)) {
      next = first_candidate(w, {}, false);
    } else {
      next = by_id(w, focus_);
    }
    if (next) {
      focus_ = next->id();
      tap_at_ = {next->x(), next->y()};
    } else {
      shown_ = false;
    }
  }
  if (!in_play(w)) {
    turn_owed_ = 0;
    return;
  }
  if (repeat_key_ && --repeat_in_ <= 0) {
    send(w, repeat_key_, true);
    send(w, repeat_key_, false);
    repeat_in_ = kRepeatEvery;
  }
  // The stick turns the arrow as held arrow keys do, faster the further it leans.
  const double lean = std::max(std::abs(stick_x_), std::abs(stick_y_));
  if (lean == 0) {
    turn_owed_ = 0;
    return;
  }
  turn_owed_ += lean * kStickTurns;
  const int key = std::abs(stick_x_) >= std::abs(stick_y_) ? (stick_x_ < 0 ? keys::left : keys::right)
                                                           : (stick_y_ < 0 ? keys::up : keys::down);
  while (turn_owed_ >= 1) {
    send(w, key, true);
    send(w, key, false);
    turn_owed_ -= 1;
  }
}

std::optional<Instance::Box> Navigator::ring(const World& w) const {
  if (!shown_) return std::nullopt;
  const Instance* in = by_id(w, focus_);
  if (!in || !in->sprite()) return std::nullopt;
  return in->outer_bounds();
}

void FocusRingCanvas::end_frame() {
  if (const World* w = world_()) {
    if (auto box = nav_.ring(*w)) {
      // Two frames, dark inside light, so that the ring shows on any ground.
      constexpr double kGap = 4;
      const double l = box->left - kGap, t = box->top - kGap, r = box->right + kGap, b = box->bottom + kGap;
      for (const auto& [grow, width, colour] :
           {std::tuple{3.0, 3.0, colours::white}, std::tuple{0.0, 3.0, colours::teal}}) {
        const double L = l - grow, T = t - grow, R = r + grow, B = b + grow;
        inner_.rect(L, T, R, T + width, colour, 1);
        inner_.rect(L, B - width, R, B, colour, 1);
        inner_.rect(L, T, L + width, B, colour, 1);
        inner_.rect(R - width, T, R, B, colour, 1);
      }
    }
  }
  inner_.end_frame();
}

}  // namespace carom
