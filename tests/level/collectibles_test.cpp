// The collectible stars: taken by the ball and saved at once, the flags in
// memory waiting for the next reload, and the moving stars of levels 40 and 49.
#include "level/level_game.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

// Both stars on the line of a shot to the right, 30 pixels apart.
std::vector<Placed> two_stars_on_the_line(bool with_bounce_brick) {
  std::vector<Placed> s = level_frame();
  s.push_back({"collection1", 400, 320});
  s.push_back({"collection2", 430, 320});
  s.push_back({"kill_brick", 600, 320});
  if (with_bounce_brick) s.push_back({"bounce_brick", 600, 480});
  return s;
}

TEST(Collectibles, TakenStarsAreSavedAtOnceWithOneSound) {
  for (int sound : {1, 0}) {
    SCOPED_TRACE(sound);
    SceneFixture f;
    f.write("rm_level3", two_stars_on_the_line(false));
    LevelGame g({.scene_dir = f.dir()});
    g.w().flags.sound_on = sound;
    g.enter("rm_level3");
    g.release(500, 320);
    g.forget_sounds();
    g.step(30);  // both taken, 4 frames apart
    EXPECT_EQ(g.count(kinds::collection1), 0);
    EXPECT_EQ(g.count(kinds::collection2), 0);
    EXPECT_EQ(g.started("snd_collect"), sound);
    EXPECT_EQ(g.saved("Level31"), 1);
    EXPECT_EQ(g.saved("Level32"), 1);
    EXPECT_EQ(g.w().flags.collectible(3, 1), 0) << "the flag waits for the next reload";
    EXPECT_EQ(g.w().flags.collectible(3, 2), 0);
  }
}

// Without bounce bricks a star taken before the ball's death shows again
// after the restart; with one, the brick's reload removes it at once.
TEST(Collectibles, RestartShowsTakenStarsUntilTheFlagsAreReloaded) {
  for (bool brick : {false, true}) {
    SCOPED_TRACE(brick);
    SceneFixture f;
    f.write("rm_level3", two_stars_on_the_line(brick));
    LevelGame g({.scene_dir = f.dir()});
    g.enter("rm_level3");
    g.release(500, 320);
    g.step();
    ASSERT_EQ(g.count(kinds::ball), 1);
    int frames = 0;
    while (g.count(kinds::ball) == 1 && frames++ < 100) g.step();  // the ball dies on the kill brick
    ASSERT_EQ(g.count(kinds::arrow_ball), 1) << "restarted";
    g.step();
    EXPECT_EQ(g.count(kinds::collection1), brick ? 0 : 1);
    EXPECT_EQ(g.count(kinds::collection2), brick ? 0 : 1);
    EXPECT_EQ(g.w().flags.collectible(3, 1), brick ? 1 : 0);
  }
}

TEST(Collectibles, TakenInEarlierVisitsTheyAreGoneBeforeTheFirstDraw) {
  LevelGame g;
  g.save("Level71", 1);
  g.save("Level72", 1);
  g.w().flags.collectible(7, 1) = 1;
  g.w().flags.collectible(7, 2) = 1;
  g.enter("rm_level7");
  g.step();  // the first frame: updates come before drawing
  EXPECT_EQ(g.count(kinds::collection1), 0);
  EXPECT_EQ(g.count(kinds::collection2), 0);
  // The flags of another level remove nothing here.
  g.enter("rm_level8");
  g.step();
  EXPECT_EQ(g.count(kinds::collection1), 1);
  EXPECT_EQ(g.count(kinds::collection2), 1);
}

TEST(Collectibles, TurnAtEightTenthsTheirSize) {
  LevelGame g;
  g.enter("rm_level2");
  Instance& star = g.the("collection2");
  EXPECT_DOUBLE_EQ(star.xscale(), 0.8);
  EXPECT_DOUBLE_EQ(star.yscale(), 0.8);
  const double y = star.y();
  g.step(30);
  EXPECT_DOUBLE_EQ(star.angle(), 30);
  EXPECT_DOUBLE_EQ(star.y(), y) << "no motion outside levels 40 and 49";
}

TEST(Collectibles, Level40StarsTravelBetween168And410) {
  SceneFixture f;
  f.write("rm_level40", {{"collection1", 300, 300}, {"collection2", 500, 168}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level40");
  Instance& a = g.the("collection1");
  EXPECT_DOUBLE_EQ(a.vspeed(), 3) << "downward from its creation";
  double low = 1e9, high = -1e9;
  for (int t = 0; t < 200; ++t) {
    g.step();
    low = std::min(low, a.y());
    high = std::max(high, a.y());
    EXPECT_DOUBLE_EQ(std::abs(a.vspeed()), 3);
  }
  EXPECT_GE(high, 410);
  EXPECT_LT(high, 413);
  EXPECT_LE(low, 168);
  EXPECT_GT(low, 165);
}

TEST(Collectibles, Level49StarsTurnDownAtTheirOwnLines) {
  SceneFixture f;
  f.write("rm_level49", {{"collection1", 300, 448}, {"collection2", 500, 440}, {"collection1", 700, 480}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level49");
  std::vector<Instance*> ones = g.all("collection1");
  Instance& two = g.the("collection2");
  g.step();
  EXPECT_DOUBLE_EQ(ones[0]->y(), 450) << "on its line 448: down at 2";
  EXPECT_DOUBLE_EQ(two.y(), 440) << "below its line 428 with no speed: stays";
  EXPECT_DOUBLE_EQ(ones[1]->y(), 480);
  double low = 1e9, high = -1e9;
  for (int t = 0; t < 150; ++t) {
    g.step();
    low = std::min(low, ones[0]->y());
    high = std::max(high, ones[0]->y());
  }
  EXPECT_GE(high, 522);
  EXPECT_LT(high, 524);
  EXPECT_LE(low, 448);
  EXPECT_GT(low, 446);
  EXPECT_DOUBLE_EQ(two.y(), 440);
  EXPECT_DOUBLE_EQ(ones[1]->y(), 480);

  // A second star of kind 2 that starts on its line turns at 428.
  SceneFixture f2;
  f2.write("rm_level49", {{"collection2", 500, 428}});
  LevelGame g2({.scene_dir = f2.dir()});
  g2.enter("rm_level49");
  low = 1e9;
  for (int t = 0; t < 150; ++t) {
    g2.step();
    low = std::min(low, g2.the("collection2").y());
  }
  EXPECT_LE(low, 428);
  EXPECT_GT(low, 426);
}

}  // namespace
}  // namespace carom::testing
