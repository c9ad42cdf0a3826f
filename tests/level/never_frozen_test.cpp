// A level never starts frozen: however a level scene is entered or restarted,
// the player can launch and pause in it.
#include "level/level_game.h"
#include "common/kinds.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

// The level is live: a release over the pause button pauses it, and after a
// restart a release launches the ball.
void expect_playable(LevelGame& g) {
  EXPECT_EQ(g.w().flags.level_frozen, 0);
  EXPECT_EQ(g.count(kinds::arrow_ball), 1);
  g.release(600, 320);
  g.step();
  EXPECT_EQ(g.count(kinds::ball), 1) << "launched";
  g.release(180, 140);
  g.step();
  EXPECT_EQ(g.w().flags.level_frozen, 1) << "paused";
  EXPECT_EQ(g.count(kinds::pausemenu), 1);
}

TEST(NeverFrozen, DeathAndExitInOneFrame) {
  SceneFixture f;
  // The kill brick stands before the exit in the stored order, so its contact
  // runs first: the restart is asked for, then the exit freezes the level.
  f.write("rm_level3", {{"blackbar", 120, 320, "", 1, 40},
                        {"whitebar", 480, 80, "", 40, 1},
                        {"whitebar2", 480, 560, "", 40, 1},
                        {"kill_brick", 835, 320},
                        {"exitbar", 840, 320, "", 1, 40},
                        {"pausebutton", 180, 140},
                        {"arrow_ball", 200, 320}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  g.w().create(kinds::ball, 800, 320);
  g.forget_sounds();
  g.step();
  EXPECT_EQ(g.started("snd_ballkill"), 1);
  EXPECT_EQ(g.started("snd_levelComplete"), 1);
  EXPECT_EQ(g.count(kinds::LevelCompleteMenu), 0) << "restarted";
  expect_playable(g);
}

// A release over the pause button in the 6 frames before a button's scene
// change opens no pause menu; the next level starts unfrozen.
TEST(NeverFrozen, PausedDuringTheWaitOfTheNextLevelButton) {
  LevelGame g;
  g.enter("rm_level1");
  g.w().create(kinds::ball, 800, 320);
  g.step();
  g.release(575, 425);  // next level
  g.step(2);
  g.release(180, 140);  // pause
  g.step();
  ASSERT_EQ(g.w().flags.level_frozen, 0);
  ASSERT_EQ(g.count(kinds::pausemenu), 0);
  g.step(4);
  ASSERT_EQ(g.w().scene_name(), "rm_level2");
  expect_playable(g);
}

TEST(NeverFrozen, PausedDuringTheWaitOfTheHomeOrLevelsButton) {
  for (double x : {421.0, 530.0}) {
    SCOPED_TRACE(x);
    LevelGame g;
    g.enter("rm_level5");
    g.tap(180, 140);
    g.tap(x, 412);  // home or levels, in the pause menu
    g.release(180, 140);
    g.step();
    ASSERT_EQ(g.w().flags.level_frozen, 0) << "no pause on the way out";
    g.step(6);
    ASSERT_NE(g.w().scene_name(), "rm_level5");
    g.enter("rm_level6");
    expect_playable(g);
  }
}

TEST(NeverFrozen, RestartOfAFrozenLevel) {
  LevelGame g;
  g.enter("rm_level9");
  g.w().flags.level_frozen = 1;
  g.w().restart();
  g.step();
  expect_playable(g);
}

}  // namespace
}  // namespace carom::testing
