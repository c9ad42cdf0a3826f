// What a level tells the renderer and the solver after each step: where the
// ball is made, flies, bounces and dies, where a star is taken and which, where
// the exit is reached and the board's stars land, and when a scene is entered;
// each with the instance it happened to.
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
  // The star in the ball's way, and which of the level's two it is.
  int star_id = 0, star_number = 0;
  for (const auto& in : g.w().instances()) {
    if ((in->is(kinds::collection1) || in->is(kinds::collection2)) && in->x() == 480 && in->y() == 320) {
      star_id = in->id();
      star_number = in->is(kinds::collection1) ? 1 : 2;
    }
  }
  ASSERT_NE(star_id, 0);
  launch(g, 700, 320);
  const auto events = run(g, 200);

  // The release makes the ball, and every event of its flight is the ball's.
  const auto launched = of(events, EventKind::ball_launched);
  ASSERT_EQ(launched.size(), 1u);
  const int ball = launched[0].subject;
  const Instance* made = g.w().first(kinds::ball);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->id(), ball);

  // The ball's places, one a frame while it flies, 7 pixels apart.
  const auto moved = of(events, EventKind::ball_moved);
  ASSERT_GT(moved.size(), 10u);
  EXPECT_EQ(moved[0].frame, launched[0].frame + 1);
  for (size_t i = 1; i < moved.size(); ++i) {
    EXPECT_EQ(moved[i].frame, moved[i - 1].frame + 1);
    EXPECT_DOUBLE_EQ(moved[i].at.x - moved[i - 1].at.x, 7);
    EXPECT_EQ(moved[i].subject, ball);
  }
  const auto star = of(events, EventKind::star_taken);
  ASSERT_EQ(star.size(), 1u);
  EXPECT_DOUBLE_EQ(star[0].at.x, 480);
  EXPECT_DOUBLE_EQ(star[0].at.y, 320);
  EXPECT_EQ(star[0].subject, star_id);
  EXPECT_EQ(star[0].star, star_number);
  const auto exit = of(events, EventKind::level_complete);
  ASSERT_EQ(exit.size(), 1u);
  EXPECT_EQ(exit[0].subject, ball);
  EXPECT_GT(exit[0].at.x, 780);
  EXPECT_EQ(moved.back().frame, exit[0].frame) << "the frozen ball does not fly";

  // The big star lands first, then the small one, one after another.
  const auto landed = of(events, EventKind::board_star);
  ASSERT_EQ(landed.size(), 2u);
  EXPECT_DOUBLE_EQ(landed[0].at.x, 474);
  EXPECT_DOUBLE_EQ(landed[1].at.x, 382);
  EXPECT_EQ(landed[0].star, 1);
  EXPECT_EQ(landed[1].star, 2);
  EXPECT_NE(landed[0].subject, landed[1].subject);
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
