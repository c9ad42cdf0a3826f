// The window going away: a level in play pauses itself as the pause button
// pauses it, and nothing else changes on any screen.
#include "level/level_game.h"

namespace carom::testing {
namespace {

// Where the game stands when the window loses the focus.
struct Away {
  const char* name;
  void (*before)(LevelGame&);
  bool pauses;
};

void in_flight(LevelGame& g) {
  g.step(3);
  g.move(200, 460);  // straight down: it bounces between the bars
  g.tap(200, 460);
  g.step(10);
}
void waiting(LevelGame& g) { g.step(5); }
void paused(LevelGame& g) {
  g.step(5);
  g.tap(180, 140);
}
void resuming(LevelGame& g) {  // the menu is closing: its parts go 3 frames after the release
  paused(g);
  g.tap(480, 236);
}
void leaving(LevelGame& g) {  // the home button goes to the menu 6 frames after the release
  paused(g);
  g.tap(421, 412);
}
void won(LevelGame& g) {
  g.step(3);
  g.move(700, 320);
  g.tap(700, 320);
  g.step(120);
}

const Away kAway[] = {
    {"BallInFlight", in_flight, true},
    {"ArrowWaiting", waiting, true},
    {"AlreadyPaused", paused, false},
    {"MenuClosing", resuming, false},
    {"LeavingForTheMenu", leaving, false},
    {"LevelWon", won, false},
};

class FocusLost : public ::testing::TestWithParam<Away> {};

TEST_P(FocusLost, PausesOnlyALevelInPlay) {
  const Away& a = GetParam();
  LevelGame g;
  g.enter("rm_level1");
  a.before(g);
  const int menus = g.count("pausemenu");
  const bool frozen = g.w().flags.level_frozen;
  g.forget_sounds();

  g.w().push_focus_lost();
  g.step();
  if (!a.pauses) {
    EXPECT_EQ(g.w().flags.level_frozen, frozen);
    EXPECT_EQ(g.count("pausemenu"), menus) << "no second menu";
    EXPECT_LE(g.count("resumebutton"), 1);
    return;
  }
  EXPECT_TRUE(g.w().flags.level_frozen);
  EXPECT_EQ(g.count("pausemenu"), 1);
  EXPECT_EQ(g.count("blackscreen"), 1);
  EXPECT_EQ(g.the("pausebutton").sprite_frame(), 1);
  EXPECT_EQ(g.started("snd_buttonclick"), 0) << "no button was clicked";
  if (Instance* ball = g.one("ball")) {
    const double x = ball->x(), y = ball->y();
    g.step(20);
    EXPECT_EQ(ball->x(), x);
    EXPECT_EQ(ball->y(), y);
  }
  // The player comes back to the pause menu, and its resume button goes on.
  g.step(2);
  g.tap(480, 236);
  g.step(5);
  EXPECT_FALSE(g.w().flags.level_frozen);
  if (Instance* ball = g.one("ball")) {
    EXPECT_EQ(ball->speed(), 7);
  }
}

INSTANTIATE_TEST_SUITE_P(Level, FocusLost, ::testing::ValuesIn(kAway),
                         [](const ::testing::TestParamInfo<Away>& i) { return std::string(i.param.name); });

TEST(FocusLost, ChangesNothingOutsideALevel) {
  LevelGame g;
  g.enter("rm_menu");
  g.step(5);
  g.w().push_focus_lost();
  g.step();
  EXPECT_EQ(g.w().scene_name(), "rm_menu");
  EXPECT_FALSE(g.w().flags.overlay_open);
  EXPECT_FALSE(g.w().flags.level_frozen);
}

}  // namespace
}  // namespace carom::testing
