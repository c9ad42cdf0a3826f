// Aiming and launch: the arrow follows the pointer, a release shoots the ball
// once from 12 pixels right of the arrow, and a frozen level launches nothing.
#include "level/level_game.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

TEST(Aiming, ArrowFollowsThePointerAndAReleaseShootsOnce) {
  LevelGame g;
  g.enter("rm_level1");  // arrow at (200, 320)
  g.move(200, 220);      // straight above
  g.step();
  EXPECT_DOUBLE_EQ(g.the("arrow_ball").angle(), 90);

  g.release(100, 320);  // straight to the left
  g.step();
  ASSERT_EQ(g.count(kinds::ball), 1);
  EXPECT_EQ(g.count(kinds::arrow_ball), 0);
  Instance& ball = g.the("ball");
  // Created at (212, 320) whatever the aim, then moved once by 7 to the left.
  EXPECT_DOUBLE_EQ(ball.x(), 212 - 7);
  EXPECT_DOUBLE_EQ(ball.y(), 320);
  EXPECT_DOUBLE_EQ(ball.speed(), 7);
  EXPECT_DOUBLE_EQ(ball.direction(), 180);
  EXPECT_EQ(g.count(kinds::touch), 1);  // it stays, with nothing left to launch

  g.release(500, 320);
  g.step();
  EXPECT_EQ(g.count(kinds::ball), 1);
}

TEST(Aiming, ReleaseWithoutAnArrowMakesNoBall) {
  SceneFixture f;
  f.write("rm_level3", {{"touch", 300, 300}, {"kill_brick", 600, 300}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  g.release(400, 300);
  g.step();
  EXPECT_EQ(g.count(kinds::ball), 0);
  EXPECT_EQ(g.count(kinds::kill_brick), 1);
}

TEST(Aiming, ReleaseOverThePauseButtonPausesAndLaunchesNothing) {
  LevelGame g;
  g.enter("rm_level1");
  g.step(5);
  g.tap(180, 140);  // the pause button
  EXPECT_EQ(g.w().flags.level_frozen, 1);
  EXPECT_EQ(g.count(kinds::ball), 0);
  EXPECT_EQ(g.count(kinds::touch), 0);
  EXPECT_EQ(g.count(kinds::arrow_ball), 1);
}

// Three frames after its creation the arrow is set to point right; a running
// level turns it back at once, a frozen one shows it.
TEST(Aiming, ArrowTimerShowsOnlyWhenFrozen) {
  for (int frozen : {0, 1}) {
    SCOPED_TRACE(frozen);
    LevelGame g;
    g.move(200, 420);  // straight below
    g.enter("rm_level1");
    g.step();
    EXPECT_DOUBLE_EQ(g.the("arrow_ball").angle(), 270);
    g.w().flags.level_frozen = frozen;
    g.step();
    EXPECT_DOUBLE_EQ(g.the("arrow_ball").angle(), 270);
    g.step();  // the third frame: the timer fires
    EXPECT_DOUBLE_EQ(g.the("arrow_ball").angle(), frozen ? 0 : 270);
    g.step(5);
    EXPECT_DOUBLE_EQ(g.the("arrow_ball").angle(), frozen ? 0 : 270);
  }
}

}  // namespace
}  // namespace carom::testing
