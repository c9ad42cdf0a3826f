// The ball and the level frame: flight, bounces and their sound, death on the
// lethal kinds, the bars at the edges of the fitted view, and the music.
#include "level/level_game.h"
#include "level/ball.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

struct LethalCase {
  std::vector<std::string> kinds;  // placed in this order over the ball's path
  int kill_sounds;
};

class LethalPair : public ::testing::TestWithParam<LethalCase> {};

// Two lethal instances touched in one frame: the kill brick's sound waits for
// silence, the others play at every contact.
TEST_P(LethalPair, KillSoundsAndRestart) {
  const LethalCase& c = GetParam();
  SceneFixture f;
  std::vector<Placed> scene;
  for (const auto& k : c.kinds) scene.push_back({k, 505, 320});
  f.write("rm_level3", scene);
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  g.w().create(kinds::ball, 500, 320);
  g.forget_sounds();
  g.step();
  EXPECT_EQ(g.started("snd_ballkill"), c.kill_sounds);
  EXPECT_EQ(g.count(kinds::ball), 0) << "the level restarts";
  EXPECT_EQ(g.count(c.kinds[0]), static_cast<int>(std::count(c.kinds.begin(), c.kinds.end(), c.kinds[0])));
}

INSTANTIATE_TEST_SUITE_P(Ball, LethalPair,
                         ::testing::Values(LethalCase{{"kill_brick", "kill_brick"}, 1},
                                           LethalCase{{"heli", "circle"}, 2},
                                           LethalCase{{"skull_jaw", "static_hazard"}, 2},
                                           LethalCase{{"kill_brick", "static_hazard"}, 2},
                                           LethalCase{{"static_hazard", "kill_brick"}, 1}),
                         [](const auto& info) {
                           std::string name;
                           for (const auto& k : info.param.kinds) name += (name.empty() ? "" : "_") + k;
                           return name;
                         });

TEST(Ball, LethalContactWhileFrozenDoesNothing) {
  SceneFixture f;
  f.write("rm_level3", {{"kill_brick", 505, 320}, {"heli", 505, 320}, {"skull_jaw", 505, 320}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  g.w().flags.level_frozen = 1;
  Instance* ball = g.w().create(kinds::ball, 500, 320);
  g.forget_sounds();
  g.step(3);
  EXPECT_EQ(g.started("snd_ballkill"), 0);
  EXPECT_EQ(g.one("ball"), ball);
  EXPECT_DOUBLE_EQ(ball->speed(), 0);
  EXPECT_DOUBLE_EQ(ball->direction(), 0);
}

// Falling onto the seam of two bounce bricks side by side, the ball touches
// both in one frame: the first bounce puts it back out of both, and the second
// contact must not reflect it again, back down into them.
TEST(Ball, TwoBricksSideBySideBounceItOnce) {
  SceneFixture f;
  f.write("rm_level3", {{"bounce_brick", 476, 400}, {"bounce_brick", 524, 400}});  // tops at 376, seam at 500
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  Instance* ball = g.w().create(kinds::ball, 500, 360);
  ball->set_motion(270, kBallSpeed);  // straight down
  g.forget_sounds();
  g.step();
  EXPECT_DOUBLE_EQ(ball->vspeed(), -kBallSpeed) << "it heads back up";
  EXPECT_DOUBLE_EQ(ball->hspeed(), 0);
  EXPECT_DOUBLE_EQ(ball->y(), 360);
  EXPECT_EQ(g.started("snd_ballbounce"), 1);
}

TEST(Ball, BouncesOffTheBarsAtSevenAndTheLeftBarSilently) {
  LevelGame g;
  g.enter("rm_level1");
  g.forget_sounds();
  g.release(200, 100);  // straight up at the top bar
  g.step();
  Instance& ball = g.the("ball");
  // The top bar's lower edge is at 104; the ball's radius is 11.
  int frames = 0;
  while (ball.vspeed() < 0 && frames < 100) {
    g.step();
    ++frames;
  }
  EXPECT_GT(ball.vspeed(), 0);
  EXPECT_DOUBLE_EQ(ball.speed(), 7);
  EXPECT_DOUBLE_EQ(ball.direction(), 270);
  EXPECT_GE(ball.y() - 11, 104) << "it does not stay inside the bar";
  EXPECT_EQ(g.started("snd_ballbounce"), 1);

  // Off the left bar: no sound.
  g.w().destroy(ball);
  g.step();
  Instance* left = g.w().create(kinds::ball, 160, 300);
  left->set_motion(180, 7);
  g.forget_sounds();
  g.step(3);
  EXPECT_DOUBLE_EQ(left->hspeed(), 7);
  EXPECT_EQ(g.started("snd_ballbounce"), 0);
}

TEST(Ball, BounceDuringTheBounceSoundIsSilent) {
  SceneFixture f;
  // A corridor 40 pixels high: the ball bounces every few frames.
  f.write("rm_level3", {{"bounce_brick", 400, 276, "", 10, 1}, {"bounce_brick", 400, 364, "", 10, 1}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  Instance* ball = g.w().create(kinds::ball, 400, 320);
  ball->set_motion(80, 7);
  g.game().audio().take_played();
  std::vector<long> bounces, sounds;
  for (int i = 0; i < 40; ++i) {
    const double before = ball->vspeed();
    g.step();
    if ((before < 0) != (ball->vspeed() < 0)) bounces.push_back(g.w().frame() - 1);
    for (const auto& p : g.game().audio().take_played()) {
      if (p.sound == "snd_ballbounce") sounds.push_back(p.frame);
    }
    ASSERT_DOUBLE_EQ(ball->speed(), 7);
  }
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_GT(bounces.size(), sounds.size() + 4);
  for (size_t i = 1; i < sounds.size(); ++i) EXPECT_GE(sounds[i] - sounds[i - 1], 15) << "the bounce sound lasts 15 frames";
  for (long s : sounds) EXPECT_NE(std::find(bounces.begin(), bounces.end(), s), bounces.end());
}

struct Display {
  OsFamily os;
  int width, height;
  double left, top, right, bottom;  // the view's edges
};

class FrameBars : public ::testing::TestWithParam<Display> {};

// The top, bottom and exit bars stand at the edges of the view; the scene
// files scale them to span every display shape.
TEST_P(FrameBars, StandAtTheViewEdges) {
  const Display& d = GetParam();
  LevelGame g({.os = d.os, .display_width = d.width, .display_height = d.height});
  g.enter("rm_level7");
  const Instance& top = g.the("whitebar");
  const Instance& bottom = g.the("whitebar2");
  const Instance& exit = g.the("exitbar");
  EXPECT_DOUBLE_EQ(top.y(), d.top);
  EXPECT_DOUBLE_EQ(bottom.y(), d.bottom);
  EXPECT_DOUBLE_EQ(exit.x(), d.right);
  double l, t, r, b;
  top.shape().bounds(l, t, r, b);
  EXPECT_LE(l, d.left);
  EXPECT_GE(r, d.right);
  exit.shape().bounds(l, t, r, b);
  EXPECT_LE(t, d.top);
  EXPECT_GE(b, d.bottom);
  EXPECT_GE(l, d.left) << "the exit lies inside the view";
}

INSTANTIATE_TEST_SUITE_P(Ball, FrameBars,
                         ::testing::Values(Display{OsFamily::Linux, 1920, 1080, 120, 80, 840, 560},
                                           Display{OsFamily::Android, 1280, 720, 53.5, 80, 906.5, 560},
                                           Display{OsFamily::Android, 2400, 1080, -53.5, 80, 1013.5, 560},
                                           Display{OsFamily::Android, 1024, 768, 120, 50, 840, 590},
                                           Display{OsFamily::IOS, 1080, 2400, 120, -480, 840, 1120}),
                         [](const auto& info) {
                           return std::string(os_name(info.param.os)) + "_" + std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

TEST(Ball, MusicStartsTwentyFramesInAndRunsOnThroughRestarts) {
  LevelGame g;
  g.enter("rm_level2");
  g.forget_sounds();
  g.step(19);
  EXPECT_EQ(g.started("snd_bgmusic"), 0);
  g.step();
  EXPECT_EQ(g.started("snd_bgmusic"), 1);
  EXPECT_TRUE(g.game().audio().playing("snd_bgmusic"));
  g.forget_sounds();
  g.w().restart();
  g.step(30);
  EXPECT_EQ(g.started("snd_bgmusic"), 0) << "no second copy";

  LevelGame quiet;
  quiet.w().flags.sound_on = 0;
  quiet.enter("rm_level2");
  quiet.step(30);
  EXPECT_EQ(quiet.started("snd_bgmusic"), 0);
}

}  // namespace
}  // namespace carom::testing
