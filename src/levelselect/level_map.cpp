#include "levelselect/level_map.h"

#include <string>

#include <algorithm>
#include <cmath>

#include "common/fonts.h"
#include "common/kinds.h"
#include "common/overlay.h"
#include "common/scene_names.h"
#include "common/sound.h"
#include "levelselect/kinds.h"
#include "levelselect/records_board.h"
#include "levelselect/scroller.h"
#include "progress/progress.h"
#include "shell/scenes.h"

namespace carom::levelselect {

namespace {

constexpr KindId kButton = kinds::levelgotoButton;
constexpr KindId kLock = kinds::levelLock;
constexpr KindId kTracker = kinds::pointer;
constexpr double kLockScale = 1.04;

// Where a button's level number is written, relative to the button.
constexpr double kNumberDy = -34;
constexpr const char* kNumberFont = fonts::menu.name;

}  // namespace

std::optional<int> level_of(const Instance& inst) {
  const std::string& role = inst.role();
  constexpr std::string_view prefix = "level ";
  if (role.size() <= prefix.size() || role.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int n = 0;
  for (size_t i = prefix.size(); i < role.size(); ++i) {
    if (role[i] < '0' || role[i] > '9') return std::nullopt;
    n = n * 10 + (role[i] - '0');
  }
  if (n < 1 || n > kLevels) return std::nullopt;
  return n;
}

// --- Level button --------------------------------------------------------------

void LevelButton::on_create(World&) {
  set_image_index(not_completed);
  set_image_speed(0);
}

void LevelButton::on_release(World& w) {
  if (!w.overlaps_kind(*this, kLock) && swipe(w) == 0) click(w);
  // A press and release in one frame at a new place (a quick tap, a
  // touchpad's tap-to-click) come before the tracker's frame update has
  // brought it under the pointer: it catches up now and takes the release
  // as it would have. Starting the level twice in a frame is starting it once.
  Instance* tracker = w.first(kTracker);
  if (tracker && tracker->sprite() && !tracker->shape().contains(w.pointer())) {
    tracker->set_x(w.pointer().x);
    tracker->set_y(w.pointer().y);
    tracker->on_release(w);
  }
}

// --- Lock -------------------------------------------------------------------------

void LevelLock::on_create(World&) { set_scale(kLockScale); }

// --- Tracker ------------------------------------------------------------------------

void Tracker::on_update(World& w) {
  set_x(w.pointer().x);
  set_y(w.pointer().y);
}

void Tracker::on_release(World& w) {
  if (swipe(w) == 0) start_chosen_level(w);  // the mover turns the page of a swipe
}

int swipe(const World& w) {
  constexpr double kMinSwipe = 60;  // scene pixels sideways, more than up or down
  const auto from = w.pointer_press_at();
  if (!from) return 0;
  const double dx = w.pointer().x - from->x, dy = w.pointer().y - from->y;
  if (std::abs(dx) < kMinSwipe || std::abs(dx) <= std::abs(dy)) return 0;
  return dx < 0 ? -1 : 1;
}

void Tracker::on_key_release(World& w, int key) {
  if (key == kBackKey && w.scene_name() != scenes::menu.name) w.go_to(scenes::menu.name);
}

// --- Level numbers --------------------------------------------------------------------

void LevelNumbers::on_scene_start(World& w) {
  progress::load_unlocked_level(w);
  stop_sound(w, sounds::bgmusic);
}

void LevelNumbers::on_draw(World& w) {
  w.each(kButton, [&](Instance& b) {
    if (auto n = level_of(b)) {
      w.draw_text(kNumberFont, std::to_string(*n), b.x(), b.y() + kNumberDy, colours::black, Align::center);
    }
  });
}

// --- Locked tiles' numbers and the page dots ---------------------------------------------

void LockNumbers::on_draw(World& w) {
  constexpr double kBelowPadlock = 20;
  w.each(kLock, [&](Instance& lock) {
    if (auto n = level_of(lock)) {
      w.draw_text(kNumberFont, std::to_string(*n), lock.x(), lock.y() + kBelowPadlock, colours::white, Align::center);
    }
  });
}

int PageDots::page_in_view(const World& w) {
  const Pages p(w);
  const int k = static_cast<int>(std::lround((w.view().left - p.offset) / p.width));
  return std::clamp(k, 0, 3);
}

double PageDots::gap(const World& w) const {
  const bool phone = w.touch_areas();
  return phone ? std::max(kGap, World::kTouchMm * w.scene_px_per_mm()) : kGap;
}

World::TouchRect PageDots::dot_area(const World& w, int k) const {
  const double cx = w.view().left + w.view().width / 2.0 + (k - (kPages - 1) / 2.0) * gap(w);
  const double size = sprite() ? sprite()->height : kGap;
  const bool phone = w.touch_areas();
  const double half_w = phone ? gap(w) / 2 : size / 2;
  const double half_h = phone ? std::max(size, World::kTouchMm * w.scene_px_per_mm()) / 2 : size / 2;
  return {cx - half_w, y() - half_h, cx + half_w, y() + half_h};
}

int PageDots::dot_at(const World& w, Vec2 p) const {
  for (int k = 0; k < kPages; ++k) {
    const World::TouchRect r = dot_area(w, k);
    if (p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom) return k;
  }
  return -1;
}

void PageDots::on_update(World& w) {
  if (w.pointer_released()) {
    const auto from = w.pointer_press_at();
    const int dot = dot_at(w, w.pointer());
    if (from && dot >= 0 && dot_at(w, *from) == dot) target_ = dot;
  }
  if (target_ < 0) return;
  const int current = page_in_view(w);
  const bool still = std::abs(w.view().left - Pages(w).position(current)) < 1e-6;
  if (!still) return;  // a slide goes on; the next starts where it stops
  if (target_ == current) {
    target_ = -1;
  } else if (target_ > current) {
    turn_right(w);
  } else {
    turn_left(w);
  }
}

void PageDots::on_draw(World& w) {
  if (!sprite()) return;
  const int current = page_in_view(w);
  for (int k = 0; k < kPages; ++k) {
    const World::TouchRect r = dot_area(w, k);
    w.draw_sprite(*sprite(), k == current ? 1 : 0, {(r.left + r.right) / 2, y()}, 1, 1, 0, 1);
  }
}

// --- Procedures ---------------------------------------------------------------------------

void show_star_marks(World& w) {
  const Flags& f = w.flags;
  w.each(kButton, [&](Instance& b) {
    const auto n = level_of(b);
    if (!n || f.unlocked_level <= *n) return;  // not completed: the button keeps its frame
    const int c1 = f.collectible(*n, 1), c2 = f.collectible(*n, 2);
    b.set_image_index(completed);
    if (c2 == 1 && c1 == 0) {
      b.set_image_index(one_star);
    } else if (c1 == 1 && c2 == 0) {
      b.set_image_index(one_star);
    } else if (c1 == 1 && c2 == 1) {
      b.set_image_index(both_stars);
    }
  });
}

void remove_open_locks(World& w) {
  w.each(kLock, [&](Instance& lock) {
    const auto n = level_of(lock);
    if (n && *n >= 2 && w.flags.unlocked_level >= *n) w.destroy(lock);
  });
}

void open_at_last_played_page(World& w) {
  const Instance* button = w.with_role(kButton, "level " + std::to_string(w.flags.last_played_level));
  if (!button) return;
  const Pages pages(w);
  const int page = std::clamp(static_cast<int>(std::floor(button->x() / pages.width)), 0, 3);
  if (page > 0) stand_on_page(w, page);
}

void start_chosen_level(World& w) {
  // The home button's choice, made first, stands.
  if (scene_change_coming(w)) return;
  Instance* tracker = w.first(kTracker);
  if (tracker && w.overlaps_kind(*tracker, kLock)) return;
  if (w.exists(kinds::recordsBoard)) return;  // the records board is over the tiles
  // Should the pointer lie inside several buttons, the last request, that of
  // the highest level, wins.
  for (int n = 1; n <= kLevels; ++n) {
    Instance* b = w.with_role(kButton, "level " + std::to_string(n));
    if (b && b->sprite() && b->shape().contains(w.pointer())) w.go_to(level_scene(n));
  }
}

void set_up_map(World& w) {
  if (w.scene_name() != kMapScene) return;
  w.create(kTracker, w.pointer().x, w.pointer().y);
  w.create(kinds::pageDots, w.view().left, w.view().top + w.view().height - PageDots::kAboveBottom);
  w.create(kinds::lockNumbers, 0, 0);
  add_map_records(w);
  show_star_marks(w);
  remove_open_locks(w);
  w.each(kinds::homebutton, [&](Instance& home) { static_cast<HomeButton&>(home).stand_on_map(w, kinds::move); });
  // Last, once every follower has taken its place on the first page.
  open_at_last_played_page(w);
}

}  // namespace carom::levelselect
