#include "levelselect/level_map.h"

#include <string>

#include "common/kinds.h"
#include "common/overlay.h"
#include "common/sound.h"
#include "levelselect/kinds.h"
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
constexpr const char* kNumberFont = "fnt_menu";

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
  image_index = not_completed;
  image_speed = 0;
}

void LevelButton::on_release(World& w) {
  if (!w.overlaps_kind(*this, kLock)) click(w);
}

// --- Lock -------------------------------------------------------------------------

void LevelLock::on_create(World&) { set_scale(kLockScale); }

// --- Tracker ------------------------------------------------------------------------

void Tracker::on_update(World& w) {
  x = w.pointer().x;
  y = w.pointer().y;
}

void Tracker::on_release(World& w) { start_chosen_level(w); }

void Tracker::on_key_release(World& w, int key) {
  if (key == kBackKey && w.scene_name() != "rm_menu") w.go_to("rm_menu");
}

// --- Level numbers --------------------------------------------------------------------

void LevelNumbers::on_scene_start(World& w) {
  progress::load_unlocked_level(w);
  w.audio().stop("snd_bgmusic");
}

void LevelNumbers::on_draw(World& w) {
  w.each(kButton, [&](Instance& b) {
    if (auto n = level_of(b)) {
      w.draw_text(kNumberFont, std::to_string(*n), b.x, b.y + kNumberDy, colours::black, Align::center);
    }
  });
}

// --- Procedures ---------------------------------------------------------------------------

void show_star_marks(World& w) {
  const Flags& f = w.flags;
  w.each(kButton, [&](Instance& b) {
    const auto n = level_of(b);
    if (!n || f.unlocked_level <= *n) return;  // not completed: the button keeps its frame
    const int c1 = f.collectible(*n, 1), c2 = f.collectible(*n, 2);
    b.image_index = completed;
    if (c2 == 1 && c1 == 0) {
      b.image_index = one_star;
    } else if (c1 == 1 && c2 == 0) {
      b.image_index = one_star;
    } else if (c1 == 1 && c2 == 1) {
      b.image_index = both_stars;
    }
  });
}

void remove_open_locks(World& w) {
  w.each(kLock, [&](Instance& lock) {
    const auto n = level_of(lock);
    if (n && *n >= 2 && w.flags.unlocked_level >= *n) w.destroy(lock);
  });
}

void start_chosen_level(World& w) {
  Instance* tracker = w.first(kTracker);
  if (tracker && w.overlaps_kind(*tracker, kLock)) return;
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
  show_star_marks(w);
  remove_open_locks(w);
  w.each(kinds::homebutton, [&](Instance& home) { static_cast<HomeButton&>(home).stand_on_map(w, kinds::move); });
}

}  // namespace carom::levelselect
