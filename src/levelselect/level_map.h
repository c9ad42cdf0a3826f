// The level map, rm_LevelSelection: a button for each of the 60 levels with
// its star mark, a lock over every level not yet unlocked, and the tracker
// that follows the pointer and starts the level whose button is released on.
#pragma once

#include <optional>

#include "common/scene_names.h"
#include "runtime/world.h"

namespace carom::levelselect {

inline constexpr const char* kMapScene = scenes::level_map.name;

// Star marks: the sprite frames of a level button.
enum StarMark : int { not_completed = 0, completed = 1, one_star = 2, both_stars = 3 };

// The level a button or a lock belongs to, from its role "level N".
std::optional<int> level_of(const Instance& inst);

// levelgotoButton: shows the star mark of its level; a release over it plays
// the click unless it lies under a lock. It never starts its level itself and
// has no push-button feedback.
class LevelButton final : public Instance {
 public:
  void on_create(World& w) override;
  void on_release(World& w) override;
};

// levelLock: stands over the button of a level still locked, a little larger.
class LevelLock final : public Instance {
 public:
  void on_create(World& w) override;
};

// pointer: the tracker. Follows the pointer; a release over it starts the
// chosen level, unless it ends a swipe (the mover turns the page of a
// swipe); the back key takes the player to the menu.
class Tracker final : public Instance {
 public:
  void on_update(World& w) override;
  void on_release(World& w) override;
  void on_key_release(World& w, int key) override;
};

// A release that ends a sideways drag of the pointer: a swipe, not a choice.
// Negative: toward the left (on to the next page); positive: toward the right.
int swipe(const World& w);

// lockNumbers: writes the level number of every locked tile below its
// padlock, where a locked tile's stars would be.
class LockNumbers final : public Instance {
 public:
  void on_draw(World& w) override;
};

// pageDots: a dot for each of the four pages under the tiles, the one in view
// filled; it travels with the view. A tap on a dot (press and release on
// it) slides the map to that page, a page at a time as the arrows do. On a
// phone the dots stand a finger's width (7 mm) apart, and each takes a touch
// 7 mm high.
class PageDots final : public Instance {
 public:
  static constexpr double kAboveBottom = 36;  // the dots' y from the view's bottom edge
  static constexpr double kGap = 26;          // between the dots' centres
  static constexpr int kPages = 4;
  void on_update(World& w) override;
  void on_draw(World& w) override;
  // The page the view shows, or is nearest to during a slide.
  static int page_in_view(const World& w);
  // Where dot k takes a tap, and which dot a point is on (-1: none).
  World::TouchRect dot_area(const World& w, int k) const;
  int dot_at(const World& w, Vec2 p) const;

 private:
  double gap(const World& w) const;
  int target_ = -1;  // the page a tapped dot asks for, until the view is there
};

// levelNumbers: reloads the unlocked level and stops the music when the map
// starts, and writes each button's level number on it.
class LevelNumbers final : public Instance {
 public:
  void on_scene_start(World& w) override;
  void on_draw(World& w) override;
};

// Sets the star mark of every level button from the unlocked level and the level's own
// two collectible flags.
void show_star_marks(World& w);
// Destroys the lock of every level from 2 up to the unlocked level.
void remove_open_locks(World& w);
// Run by the tracker on a release: starts the level whose button lies under
// the pointer, unless the tracker stands over a lock.
void start_chosen_level(World& w);

// Puts the view on the page that holds the button of the level last played
// (the first page when no level has been played in this run).
void open_at_last_played_page(World& w);

// The map's own set-up once its placed instances exist: the tracker, then the
// star marks and the locks from the flags in memory; the home button then
// travels with the page scroller.
void set_up_map(World& w);

}  // namespace carom::levelselect
