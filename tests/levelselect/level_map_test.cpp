// The level map: star marks and locks from the flags in memory, the tracker
// that starts the chosen level, the click, the back key and the map's scene.
#include <fstream>
#include <set>

#include "levelselect/level_map.h"
#include "map_game.h"
#include "shell/fitting.h"
#include "levelselect/kinds.h"

namespace carom::map_test {
namespace {

// Collectibles by level: none, the first only, the second only, both, in turn.
void set_collectible_pattern(Flags& f) {
  for (int n = 1; n <= kLevels; ++n) {
    f.collectible(n, 1) = (n % 4 == 1 || n % 4 == 3) ? 1 : 0;
    f.collectible(n, 2) = (n % 4 == 2 || n % 4 == 3) ? 1 : 0;
  }
}
int completed_mark(int level) {
  switch (level % 4) {
    case 0: return 1;   // neither
    case 3: return 3;   // both
    default: return 2;  // exactly one
  }
}

void write_save(const std::string& dir, int gamelevel) {
  std::ofstream(dir + "/Levels.ini") << "[Levels]\nLevel=" << gamelevel << "\n";
}

TEST(LevelMap, StarMarksAndLocksFollowTheFlagsInMemoryAtEntry) {
  for (int gamelevel : {1, 5, 61}) {
    SCOPED_TRACE(::testing::Message() << "gamelevel " << gamelevel);
    const TempDir dir;
    const std::string data = dir.str();
    write_save(data, 3);  // the file disagrees with memory
    MapGame g(kView720, "", data);
    g.w().flags.unlocked_level = gamelevel;
    set_collectible_pattern(g.w().flags);
    g.enter_map();
    g.step(10);  // the marks are set once and the frames do not animate
    for (int n = 1; n <= kLevels; ++n) {
      Instance* b = g.button(n);
      ASSERT_NE(b, nullptr) << "button " << n;
      EXPECT_EQ(b->sprite_frame(), gamelevel > n ? completed_mark(n) : 0) << "button " << n;
      EXPECT_EQ(g.lock(n) != nullptr, n > gamelevel && n >= 2) << "lock " << n;
    }
    EXPECT_EQ(g.w().count(kinds::levelLock), std::max(0, 60 - std::max(gamelevel, 1)));
    // levelNumbers reloaded the level from the file, for the next visit.
    EXPECT_EQ(g.w().flags.unlocked_level, 3);
  }
}

TEST(LevelMap, OnlyAnUnlockedLevelStartsAndClicks) {
  struct Row {
    int gamelevel;
    int sound;
    int level;        // the button released on
    bool starts;      // goes to that level's scene
    bool clicks;
  };
  const Row rows[] = {
      {1, 1, 1, true, true},    {1, 1, 2, false, false},  {5, 1, 4, true, true},  {5, 1, 5, true, true},
      {5, 1, 6, false, false},  {61, 1, 60, true, true},  {5, 0, 5, true, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "gamelevel " << r.gamelevel << ", level " << r.level << ", sound "
                                      << r.sound);
    MapGame g;
    g.w().flags.unlocked_level = r.gamelevel;
    g.enter_map();
    g.w().flags.unlocked_level = r.gamelevel;  // as if the file agreed
    g.w().flags.sound_on = r.sound;
    Instance& b = *g.button(r.level);
    g.move_to(b.x(), b.y());
    g.step();
    g.plays("snd_buttonclick");
    g.release_over(b);
    g.step();
    EXPECT_EQ(g.w().scene_name(), r.starts ? "rm_level" + std::to_string(r.level) : "rm_LevelSelection");
    EXPECT_EQ(g.plays("snd_buttonclick"), r.clicks ? 1 : 0);
  }
}

TEST(LevelMap, ReleaseOutsideEveryButtonDoesNothing) {
  MapGame g;
  g.enter_map();
  const Instance& b = *g.button(1);
  g.move_to(b.x() + 58, b.y());  // between the buttons of levels 1 and 2
  g.step();
  g.release_at(b.x() + 58, b.y());
  g.step();
  EXPECT_EQ(g.w().scene_name(), "rm_LevelSelection");
  EXPECT_EQ(g.plays("snd_buttonclick"), 0);
}

// The tracker moves to the pointer in the frame update, after the frame's
// pointer events: a release on a button where the tracker has not yet been
// brings it there at once, and the level starts as after a slower tap.
TEST(LevelMap, ReleaseWhereTheTrackerIsNotYetStartsTheLevel) {
  MapGame g;
  g.enter_map();
  g.step();
  const Instance& b = *g.button(1);
  g.release_over(b);
  g.step();
  EXPECT_EQ(g.w().scene_name(), "rm_level1");
  EXPECT_EQ(g.plays("snd_buttonclick"), 1);
}

// A tile tapped while the home button counts down to the menu starts nothing:
// the first choice stands.
TEST(LevelMap, ATileTappedAfterHomeStartsNothing) {
  for (int after = 0; after <= 5; ++after) {
    SCOPED_TRACE(after);
    MapGame g;
    g.enter_map();
    g.step(2);
    const Instance& home = g.only("homebutton");
    g.w().push_pointer(PointerAction::press, home.x(), home.y());
    g.release_over(home);
    g.step(after);
    const Instance& b = *g.button(1);
    g.w().push_pointer(PointerAction::press, b.x(), b.y());
    g.release_over(b);
    for (int i = 0; i < 8 && g.w().scene_name() == "rm_LevelSelection"; ++i) g.step();
    EXPECT_EQ(g.w().scene_name(), "rm_menu");
  }
}

// A small map where the lock of level 2 stands 2 pixels from the button of
// level 1, and the buttons of levels 3 and 4 overlap (they have no locks).
TEST(LevelMap, TrackerOverANeighbouringLockStartsNothing) {
  struct Row {
    double x;
    const char* scene;
    int clicks;
  };
  const Row rows[] = {
      {147, "rm_LevelSelection", 1},  // the tracker's shape reaches into the lock; the button does not
      {120, "rm_level1", 1},          // clear of the lock
      {200, "rm_LevelSelection", 0},  // on the locked button
      {420, "rm_level4", 2},          // inside both buttons: the higher level wins, whatever the order
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "x " << r.x);
    MapGame g(kView720, "levelselect/tracker_scene");
    g.enter_map();
    ASSERT_NE(g.lock(2), nullptr);
    g.move_to(r.x, 300);
    g.step();
    g.release_at(r.x, 300);
    g.step();
    EXPECT_EQ(g.w().scene_name(), r.scene);
    EXPECT_EQ(g.plays("snd_buttonclick"), r.clicks);
  }
}

TEST(LevelMap, BackKeyReleasedGoesToTheMenu) {
  MapGame g;
  g.enter_map();
  g.w().push_key(true, kBackKey);
  g.step(3);
  EXPECT_EQ(g.w().scene_name(), "rm_LevelSelection");
  g.w().push_key(false, kBackKey);
  g.step();
  EXPECT_EQ(g.w().scene_name(), "rm_menu");
}

TEST(LevelMap, EntryStopsTheMusicAndNumbersEveryButton) {
  MapGame g;
  g.w().audio().play("snd_bgmusic", 0, true);
  g.enter_map();
  EXPECT_FALSE(g.w().audio().playing("snd_bgmusic"));
  g.step();
  std::set<std::string> numbers;
  for (const auto& t : g.game().canvas().texts()) {
    if (t.text == "Make" || t.text == "My levels") continue;  // the ways into the editor
    if (t.text.find('/') != std::string::npos) continue;  // the star total, "0/120"
    numbers.insert(t.text);
    Instance* b = g.button(std::stoi(t.text));
    ASSERT_NE(b, nullptr) << t.text;
    EXPECT_EQ(t.x, b->x());
    EXPECT_EQ(t.align, Align::center);
  }
  EXPECT_EQ(numbers.size(), 60u);
}

// The map's scene: four pages of 15 buttons, each lock over its own button
// and clear of every other, every button in view on its page.
TEST(LevelMap, SceneHoldsFourPagesOfButtonsWithTheirLocks) {
  MapGame g;
  g.enter_map();
  World& w = g.w();
  ASSERT_EQ(w.scene_width(), 3840);
  for (const char* kind : {"pointer", "levelNumbers", "move", "arrowleft", "arrowright", "homebutton"}) {
    EXPECT_EQ(w.count(w.kinds().get(kind).id()), 1) << kind;
  }
  EXPECT_EQ(w.count(kinds::levelgotoButton), 60);
  EXPECT_EQ(w.count(kinds::levelLock), 59);
  const View fitted = fit_view(720, 480);
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE(::testing::Message() << "level " << n);
    const Instance& b = *g.button(n);
    const double page_left = (n - 1) / 15 * 960.0 + fitted.left;
    double l, t, r, bottom;
    b.shape().bounds(l, t, r, bottom);
    EXPECT_GE(l, page_left);
    EXPECT_LE(r, page_left + fitted.width);
    EXPECT_GE(t, fitted.top);
    EXPECT_LE(bottom, fitted.top + fitted.height);
    if (n >= 2) {
      const Instance& lock = *g.lock(n);
      EXPECT_EQ(lock.x(), b.x());
      EXPECT_EQ(lock.y(), b.y());
      EXPECT_EQ(lock.xscale(), 1.04);
      EXPECT_EQ(lock.yscale(), 1.04);
    }
    // No lock but its own reaches the button: an unlocked button always clicks.
    w.each(kinds::levelLock, [&](Instance& lock) {
      if (lock.role() != b.role()) {
        EXPECT_FALSE(overlaps(lock.shape(), b.shape())) << lock.role();
      }
    });
  }
  EXPECT_EQ(g.button(1)->sprite_frame(), 0);
  EXPECT_EQ(g.lock(1), nullptr);
}

}  // namespace
}  // namespace carom::map_test
