// What a level tells the renderer after each step: where the ball flies,
// bounces and dies, where a star is taken, where the exit is reached and the
// board's stars land, and when a scene is entered.
#include "level/level_game.h"

namespace carom::testing {
namespace {

// Runs frames and keeps every event they publish.
std::vector<GameEvent> run(LevelGame& g, int frames) {
  std::vector<GameEvent> out;
  for (int i = 0; i < frames; ++i) {
    g.step();
    for (const GameEvent& e : g.w().events()) out.push_back(e);
  }
  return out;
}

std::vector<GameEvent> of(const std::vector<GameEvent>& events, EventKind kind) {
  std::vector<GameEvent> out;
  for (const GameEvent& e : events) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

void launch(LevelGame& g, double x, double y) {
  g.step(3);
  g.move(x, y);
  g.release(x, y);
}

TEST(Events, AStraightWinTakesTheStarReachesTheExitAndLandsTheBoardsStars) {
  LevelGame g;
  g.enter("rm_level1");
  launch(g, 700, 320);
  const auto events = run(g, 200);

  // The ball's places, one a frame while it flies, 7 pixels apart.
  const auto moved = of(events, EventKind::ball_moved);
  ASSERT_GT(moved.size(), 10u);
  for (size_t i = 1; i < moved.size(); ++i) {
    EXPECT_EQ(moved[i].frame, moved[i - 1].frame + 1);
    EXPECT_DOUBLE_EQ(moved[i].at.x - moved[i - 1].at.x, 7);
  }
  const auto star = of(events, EventKind::star_taken);
  ASSERT_EQ(star.size(), 1u);
  EXPECT_DOUBLE_EQ(star[0].at.x, 480);
  EXPECT_DOUBLE_EQ(star[0].at.y, 320);
  const auto exit = of(events, EventKind::level_complete);
  ASSERT_EQ(exit.size(), 1u);
  EXPECT_GT(exit[0].at.x, 780);
  EXPECT_EQ(moved.back().frame, exit[0].frame) << "the frozen ball does not fly";

  // The big star lands first, then the small one, one after another.
  const auto landed = of(events, EventKind::board_star);
  ASSERT_EQ(landed.size(), 2u);
  EXPECT_DOUBLE_EQ(landed[0].at.x, 474);
  EXPECT_DOUBLE_EQ(landed[1].at.x, 382);
  EXPECT_GT(landed[0].frame, exit[0].frame);
  EXPECT_GE(landed[1].frame, landed[0].frame + 8);
  EXPECT_TRUE(of(events, EventKind::scene_changed).empty());
}

TEST(Events, OneBurstWhereTheBallDiesAndTheLevelIsEnteredAgainInThatFrame) {
  LevelGame g;
  g.enter("rm_level2");
  launch(g, 700, 430);
  const auto events = run(g, 60);
  const auto died = of(events, EventKind::ball_died);
  ASSERT_EQ(died.size(), 1u);
  EXPECT_NEAR(died[0].at.y, 430, 1e-9);
  EXPECT_LT(died[0].at.x, 480);
  const auto entered = of(events, EventKind::scene_changed);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].frame, died[0].frame);
  EXPECT_TRUE(entered[0].restart);
}

TEST(Events, ABounceOffABarIsToldWhereTheBallLeavesIt) {
  LevelGame g;
  g.enter("rm_level1");
  launch(g, 200, 470);  // straight down
  const auto events = run(g, 60);
  const auto bounces = of(events, EventKind::bounce);
  ASSERT_FALSE(bounces.empty());
  EXPECT_DOUBLE_EQ(bounces[0].at.x, 212);
  EXPECT_GT(bounces[0].at.y, 500);
  EXPECT_LT(bounces[0].at.y, 560);
}

TEST(Events, EnteringAnotherSceneIsToldOnce) {
  LevelGame g;
  g.w().go_to("rm_menu");
  const auto events = run(g, 3);
  const auto entered = of(events, EventKind::scene_changed);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_FALSE(entered[0].restart);
}

}  // namespace
}  // namespace carom::testing
