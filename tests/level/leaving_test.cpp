// The frames between a choice to leave a level and the scene change: no key
// or tap in them drops the choice, and a won level stays won.
#include <functional>

#include "level/level_game.h"
#include "common/kinds.h"
#include "level/kinds.h"
#include "level/aiming.h"
#include "runtime/keys.h"

namespace carom::testing {
namespace {

constexpr double kPauseX = 180, kPauseY = 140;

// A ball made just before the exit, flying at it.
void win(LevelGame& g) {
  g.move(1200, 320);  // the arrow, and so the new ball, points at the exit
  g.step();
  const Instance& exit = g.the(kinds::exitbar);
  g.w().create(kinds::ball, exit.x() - 5, exit.y());
  g.step();
  ASSERT_EQ(g.count(kinds::LevelCompleteMenu), 1);
}

void key_tap(LevelGame& g, int key) {
  g.w().push_key(true, key);
  g.w().push_key(false, key);
}

// A way to leave level 1, up to the frame before the one that chooses, and
// the input of that frame.
struct Leaving {
  const char* what;
  std::function<void(LevelGame&)> reach;   // opens the overlay
  std::function<void(LevelGame&)> choose;  // the input of the choosing frame
  const char* scene;                       // where it leads
  bool won;                                // the level-complete board, not the pause menu
};

void tap_pause(LevelGame& g) { g.tap(kPauseX, kPauseY); }
auto release_at(double x, double y) {
  return [x, y](LevelGame& g) {
    g.press(x, y);
    g.release(x, y);
  };
}

const Leaving kLeavings[] = {
    {"home in the pause menu", tap_pause, release_at(421, 412), "rm_menu", false},
    {"levels in the pause menu", tap_pause, release_at(530, 412), "rm_LevelSelection", false},
    {"levels on the board", win, release_at(478, 425), "rm_LevelSelection", true},
    {"next on the board", win, release_at(575, 425), "rm_level2", true},
    {"Space on the board", win, [](LevelGame& g) { key_tap(g, keys::space); }, "rm_level2", true},
    {"Enter on the board", win, [](LevelGame& g) { key_tap(g, keys::enter); }, "rm_level2", true},
};

struct Stray {
  const char* what;
  std::function<void(LevelGame&)> give;
};

const Stray kStrays[] = {
    {"P", [](LevelGame& g) { key_tap(g, keys::p); }},
    {"Space", [](LevelGame& g) { key_tap(g, keys::space); }},
    {"Escape or Back", [](LevelGame& g) { key_tap(g, keys::back); }},
    {"R", [](LevelGame& g) { key_tap(g, keys::r); }},
    {"Enter", [](LevelGame& g) { key_tap(g, keys::enter); }},
    {"the pause button", release_at(kPauseX, kPauseY)},
    {"where Resume stands", release_at(480, 236)},
    {"where the menu's restart stands", release_at(480, 320)},
    {"where the board's restart stands", release_at(381, 425)},
    {"the focus lost", [](LevelGame& g) { g.w().push_focus_lost(); }},
};

// Every stray input in every frame of every way out keeps the choice: the
// game gets where it was sent, unfrozen, and no pause menu comes up on the way.
TEST(Leaving, NoStrayInputInTheWaitDropsTheChoice) {
  for (const Leaving& l : kLeavings) {
    for (const Stray& s : kStrays) {
      for (int after = 0; after <= 5; ++after) {
        SCOPED_TRACE(std::string(l.what) + ", then " + s.what + " " + std::to_string(after) + " frames later");
        LevelGame g;
        g.enter("rm_level1");
        g.step(3);
        l.reach(g);
        g.step(2);
        l.choose(g);
        if (after > 0) g.step(after);
        s.give(g);
        int menus = 0;
        for (int i = 0; i < 12 && g.w().scene_name() == "rm_level1"; ++i) {
          g.step();
          if (g.w().scene_name() == "rm_level1") menus = std::max(menus, g.count(kinds::pausemenu));
        }
        EXPECT_EQ(g.w().scene_name(), l.scene);
        EXPECT_EQ(g.w().flags.level_frozen, 0);
        EXPECT_EQ(menus, l.won ? 0 : 1) << "a pause menu came up over the way out";
      }
    }
  }
}

// The ball of a won level rolls on when the board's buttons unfreeze it; what
// it meets then does not take the win away.
TEST(Leaving, AWonLevelStaysWonWhateverTheBallMeets) {
  for (const double button_x : {575.0, 478.0}) {
    SCOPED_TRACE(button_x);
    SceneFixture f;
    auto scene = level_frame();
    scene.push_back({"kill_brick", 900, 320});  // beyond the exit, in the ball's way
    f.write("rm_level6", scene);
    LevelGame g({.scene_dir = f.dir()});
    g.enter("rm_level6");
    g.w().create(kinds::ball, 835, 320);
    g.step();
    ASSERT_EQ(g.count(kinds::LevelCompleteMenu), 1);
    g.forget_sounds();
    g.tap(button_x, 425);
    g.step(6);
    EXPECT_EQ(g.started("snd_ballkill"), 0);
    EXPECT_EQ(g.w().scene_name(), button_x == 575 ? "rm_level7" : "rm_LevelSelection");
  }
}

// The shots of level 6 whose ball, stopped on the exit, rolls on into a
// hazard when Next unfreezes it.
TEST(Leaving, NextGoesOnAfterTheShotsThatRollIntoAHazard) {
  for (const double degrees : {197.8, 118.4, 118.6, 339.4}) {
    SCOPED_TRACE(degrees);
    LevelGame g;
    g.enter("rm_level6");
    g.step(2);
    ASSERT_TRUE(release_toward(g.w(), degrees));
    for (int i = 0; i < 3000 && !g.one(kinds::LevelCompleteMenu) && g.w().scene_name() == "rm_level6"; ++i) g.step();
    ASSERT_NE(g.one(kinds::LevelCompleteMenu), nullptr) << "the shot wins";
    g.step(30);
    g.tap(575, 425);
    g.step(6);
    EXPECT_EQ(g.w().scene_name(), "rm_level7");
  }
}

// Pausing on the way from level 60 to the closing screen: the closing screen
// starts unfrozen, and on phones the banner is off the display there.
TEST(Leaving, TheClosingScreenStartsUnfrozenWithTheBannerAway) {
  for (int after = 0; after <= 5; ++after) {
    SCOPED_TRACE(after);
    SceneFixture f;
    f.write("rm_level60", level_frame());
    LevelGame g({.os = OsFamily::Android, .display_width = 1280, .display_height = 720, .scene_dir = f.dir()});
    g.enter("rm_level60");
    g.step(3);
    win(g);
    g.step(3);
    g.press(575, 425);
    g.release(575, 425);
    g.step(after);
    g.release(kPauseX, kPauseY);
    g.step(8);
    ASSERT_EQ(g.w().scene_name(), "rm_allcomplete");
    EXPECT_EQ(g.w().flags.level_frozen, 0);
    g.step(30);
    EXPECT_GT(g.game().ads()->banner_x(), 1280) << "the banner stays off the display";
  }
}

}  // namespace
}  // namespace carom::testing
