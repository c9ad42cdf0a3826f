// The in-level pause: the pause button, the resume timing that launches no
// stray ball, the restart, home and levels buttons, and the banner.
#include "level/level_game.h"
#include "common/kinds.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

constexpr double kPauseX = 180, kPauseY = 140;  // where the levels place the pause button

void pause(LevelGame& g) {
  g.press(kPauseX, kPauseY);
  g.step();
  g.release(kPauseX, kPauseY);
  g.step();
}

TEST(Pause, PauseButtonFreezesAndOpensTheMenuInOrder) {
  LevelGame g;
  g.enter("rm_level1");
  g.step(3);
  g.forget_sounds();
  const size_t before = g.w().instances().size();
  pause(g);
  EXPECT_EQ(g.w().flags.level_frozen, 1);
  Instance& button = g.the("pausebutton");
  EXPECT_EQ(button.sprite_frame(), 1);
  EXPECT_DOUBLE_EQ(button.xscale(), 1.2) << "a release does not scale it back";
  EXPECT_EQ(g.started("snd_buttonclick"), 1);
  struct Part {
    const char* kind;
    double x, y;
  };
  const Part menu[] = {{"blackscreen", 0, 0},     {"pausemenu", 480, 320},  {"resumebutton", 480, 236},
                       {"restartbutton", 480, 320}, {"homebutton", 421, 412}, {"ButtonLevels", 530, 412}};
  const auto& all = g.w().instances();
  ASSERT_GE(all.size(), before + 6 - 1);  // the launch control went
  size_t i = all.size() - 6;
  for (const Part& p : menu) {
    const Instance& in = *all[i++];
    EXPECT_EQ(in.kind(), p.kind);
    EXPECT_DOUBLE_EQ(in.x(), p.x) << p.kind;
    EXPECT_DOUBLE_EQ(in.y(), p.y) << p.kind;
  }
  g.step(5);
  EXPECT_EQ(button.sprite_frame(), 1) << "it stays on frame 1";
  g.move(300, 300);
  g.step();
  EXPECT_DOUBLE_EQ(button.xscale(), 1);

  // Released again while paused: nothing.
  g.forget_sounds();
  pause(g);
  EXPECT_EQ(g.count(kinds::pausemenu), 1);
  EXPECT_EQ(g.started("snd_buttonclick"), 0);
}

TEST(Pause, PauseButtonIgnoresReleasesOnTheCompletedLevel) {
  LevelGame g;
  g.enter("rm_level1");
  g.w().create(kinds::ball, 800, 320);
  g.step();
  ASSERT_EQ(g.count(kinds::LevelCompleteMenu), 1);
  pause(g);
  EXPECT_EQ(g.count(kinds::pausemenu), 0);
}

// The resuming release, and the one in the next frame, launch nothing; one 2
// frames after it launches the ball.
TEST(Pause, ResumeGivesBackTheLaunchTwoFramesLaterAndClosesTheMenuInThree) {
  for (int launch_after : {1, 2}) {
    SCOPED_TRACE(launch_after);
    LevelGame g;
    g.enter("rm_level1");
    g.step(3);
    pause(g);
    g.press(480, 236);
    g.step();
    EXPECT_DOUBLE_EQ(g.the("resumebutton").xscale(), 1.2);
    g.release(480, 236);
    g.step();  // frame R
    EXPECT_EQ(g.w().flags.level_frozen, 0);
    EXPECT_EQ(g.count(kinds::blackscreen), 0) << "the dimmer goes at once";
    EXPECT_EQ(g.count(kinds::ball), 0);
    EXPECT_EQ(g.count(kinds::touch), 0);
    for (const char* kind : {"pausemenu", "resumebutton", "restartbutton", "homebutton", "ButtonLevels"}) {
      EXPECT_EQ(g.count(kind), 1) << kind;
    }
    if (launch_after == 1) g.release(600, 320);
    g.step();  // R + 1
    EXPECT_EQ(g.count(kinds::touch), 0);
    EXPECT_EQ(g.count(kinds::ball), 0);
    if (launch_after == 2) g.release(600, 320);
    g.step();  // R + 2: the new launch control comes first
    EXPECT_EQ(g.count(kinds::ball), launch_after == 2 ? 1 : 0);
    EXPECT_EQ(g.count(kinds::touch), 1);
    EXPECT_EQ(g.count(kinds::pausemenu), 1);
    g.step();  // R + 3
    for (const char* kind : {"pausemenu", "resumebutton", "restartbutton", "homebutton", "ButtonLevels"}) {
      EXPECT_EQ(g.count(kind), 0) << kind;
    }
  }
}

// Resume's clean-up, 3 frames after its release, takes only the menu that was
// up then: a menu or a board made in those frames stays whole.
TEST(Pause, ResumeClosesOnlyTheMenuThatWasUpWhenItWasReleased) {
  for (const bool won : {false, true}) {
    SCOPED_TRACE(won ? "the level is won" : "paused again");
    LevelGame g;
    g.enter("rm_level1");
    g.step(3);
    pause(g);
    g.tap(480, 236);  // resume: released in frame R
    if (won) {
      g.w().create(kinds::ball, 800, 320);
      g.step(3);  // R + 3
      EXPECT_EQ(g.count("LevelCompleteMenu"), 1);
      EXPECT_EQ(g.count("ButtonLevels"), 1) << "the board keeps its levels button";
      EXPECT_EQ(g.count("pausemenu"), 0);
      EXPECT_EQ(g.count("resumebutton"), 0);
      g.step(60);
      EXPECT_EQ(g.count("ButtonLevels"), 1);
    } else {
      pause(g);  // released in frame R + 2
      g.step(3);
      for (const char* kind : {"blackscreen", "pausemenu", "resumebutton", "restartbutton", "homebutton",
                               "ButtonLevels"}) {
        EXPECT_EQ(g.count(kind), 1) << kind << ": the second menu stays whole";
      }
      g.tap(480, 236);  // and it resumes as the first did
      g.step(3);
      EXPECT_EQ(g.count("pausemenu"), 0);
      EXPECT_EQ(g.count("resumebutton"), 0);
      EXPECT_EQ(g.w().flags.level_frozen, 0);
    }
  }
}

// The dimmer covers all that the view shows, also where it reaches past the
// scene on displays wider than the scene.
TEST(Pause, TheDimmerCoversTheWholeView) {
  struct Case {
    OsFamily os;
    int w, h;
  };
  for (const Case c : {Case{OsFamily::Android, 2340, 1080}, Case{OsFamily::Android, 1080, 2340},
                       Case{OsFamily::Linux, 720, 480}, Case{OsFamily::IOS, 1024, 768}}) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    LevelGame g({.os = c.os, .display_width = c.w, .display_height = c.h});
    g.enter("rm_level1");
    g.step(3);
    pause(g);
    const View& v = g.w().view();
    bool found = false;
    for (const auto& d : g.game().canvas().calls()) {
      if (d.op != headless::DrawCall::Op::rect || d.alpha != 0.6) continue;
      found = true;
      EXPECT_LE(std::min(d.x, d.x2), std::min(0.0, v.left));
      EXPECT_LE(std::min(d.y, d.y2), std::min(0.0, v.top));
      EXPECT_GE(std::max(d.x, d.x2), std::max(960.0, v.left + v.width));
      EXPECT_GE(std::max(d.y, d.y2), std::max(640.0, v.top + v.height));
    }
    EXPECT_TRUE(found) << "no dimmer drawn";
  }
}

TEST(Pause, PausedBallResumesAtSevenInItsOldDirection) {
  LevelGame g;
  g.enter("rm_level1");
  g.release(300, 320 - 100 * std::tan(kPi / 6));  // 30 degrees up
  g.step();
  g.step(5);
  Instance& ball = g.the("ball");
  const double direction = ball.direction();
  EXPECT_NEAR(direction, 30, 1e-9);
  pause(g);  // released in the second of these frames; the ball stops in it
  const double x = ball.x(), y = ball.y();
  g.step(10);
  EXPECT_DOUBLE_EQ(ball.speed(), 0);
  EXPECT_DOUBLE_EQ(ball.x(), x);
  EXPECT_DOUBLE_EQ(ball.y(), y);
  g.tap(480, 236);  // resume
  EXPECT_DOUBLE_EQ(ball.speed(), 7);
  EXPECT_NEAR(ball.direction(), direction, 1e-9);
}

TEST(Pause, PausedBallIgnoresAHazardThatSweepsIntoIt) {
  LevelGame g;
  g.enter("rm_level3");
  g.release(600, 260);
  g.step(4);
  pause(g);
  Instance& ball = g.the("ball");
  g.w().create(kinds::kill_brick, ball.x(), ball.y());
  g.forget_sounds();
  g.step(3);
  EXPECT_EQ(g.started("snd_ballkill"), 0);
  EXPECT_EQ(g.one("ball"), &ball);
}

TEST(Pause, RestartButtonBringsTheLevelBackUnfrozen) {
  LevelGame g;
  g.enter("rm_level1");
  g.release(600, 320);
  g.step(5);
  pause(g);
  g.tap(480, 320);
  EXPECT_EQ(g.w().flags.level_frozen, 0);
  EXPECT_EQ(g.count(kinds::ball), 0);
  EXPECT_EQ(g.count(kinds::arrow_ball), 1);
  EXPECT_EQ(g.count(kinds::pausemenu), 0);
  EXPECT_EQ(g.count(kinds::blackscreen), 0);
  g.release(600, 320);
  g.step();
  EXPECT_EQ(g.count(kinds::ball), 1) << "it can be launched again";
}

// The home and levels buttons unfreeze the level at once and change the
// scene 6 frames later; meanwhile the ball flies on and nothing launches.
TEST(Pause, HomeAndLevelsButtonsLeaveSixFramesLater) {
  struct Case {
    double x, y;
    const char* scene;
  };
  for (const Case& c : {Case{421, 412, "rm_menu"}, Case{530, 412, "rm_LevelSelection"}}) {
    SCOPED_TRACE(c.scene);
    LevelGame g;
    g.enter("rm_level1");
    g.release(600, 320);
    g.step(3);
    pause(g);
    EXPECT_TRUE(g.board_texts().size() == 2) << "no board title in the pause menu";
    Instance& ball = g.the("ball");
    g.press(c.x, c.y);
    g.step();
    g.release(c.x, c.y);
    g.step();
    EXPECT_EQ(g.w().flags.level_frozen, 0);
    const double x = ball.x();
    g.release(600, 320);
    g.step(4);
    EXPECT_DOUBLE_EQ(ball.x(), x + 28);
    EXPECT_EQ(g.count(kinds::ball), 1);
    g.step();
    EXPECT_EQ(g.w().scene_name(), "rm_level1");
    g.step();
    EXPECT_EQ(g.w().scene_name(), c.scene);
  }
}

// On the level map the home button rests at 0.8 and grows to 1 while pressed.
TEST(Pause, HomeButtonOnTheLevelMap) {
  SceneFixture f;
  f.write("rm_LevelSelection", {{"homebutton", 100, 560}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_LevelSelection");
  Instance& home = g.the("homebutton");
  EXPECT_DOUBLE_EQ(home.xscale(), 0.8);
  g.press(100, 560);
  g.step();
  EXPECT_DOUBLE_EQ(home.xscale(), 1);
  g.move(300, 300);
  g.step();
  EXPECT_DOUBLE_EQ(home.xscale(), 0.8);
  g.w().flags.level_frozen = 1;
  g.forget_sounds();
  g.release(100, 560);
  g.step();
  EXPECT_DOUBLE_EQ(home.xscale(), 0.8);
  EXPECT_EQ(g.w().flags.level_frozen, 0);
  EXPECT_EQ(g.started("snd_buttonclick"), 1);
  g.step(5);
  EXPECT_EQ(g.w().scene_name(), "rm_LevelSelection");
  g.step();
  EXPECT_EQ(g.w().scene_name(), "rm_menu");
}

TEST(Pause, ResumeButtonDrawsTheTitleWithItsShadow) {
  LevelGame g;
  g.enter("rm_level1");
  pause(g);
  const auto texts = g.board_texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Paused");
  EXPECT_EQ(texts[0].colour, colours::grey);
  EXPECT_DOUBLE_EQ(texts[0].y, 160);
  EXPECT_EQ(texts[1].text, "Paused");
  EXPECT_EQ(texts[1].colour, colours::black);
  EXPECT_DOUBLE_EQ(texts[1].y, 157);
  for (const auto& t : texts) {
    EXPECT_EQ(t.font, "fnt_levelpass");
    EXPECT_DOUBLE_EQ(t.x, 478);
    EXPECT_EQ(t.align, Align::center);
  }
}

// Every frame of a level the pause button moves the banner: in view while the
// level is frozen, far off the display while it runs.
TEST(Pause, BannerFollowsTheFrozenFlagOnPhones) {
  LevelGame g({.os = OsFamily::Android, .display_width = 1280, .display_height = 720});
  g.enter("rm_level1");
  auto* ads = g.game().ads();
  ASSERT_NE(ads, nullptr);
  g.step();
  EXPECT_DOUBLE_EQ(ads->banner_x(), 960 + 1000);
  EXPECT_DOUBLE_EQ(ads->banner_y(), 640 + 1000);
  pause(g);
  EXPECT_DOUBLE_EQ(ads->banner_x(), 1280 / 2.0 - 320 / 2.0);
  EXPECT_DOUBLE_EQ(ads->banner_y(), 720 - 50);
  g.tap(480, 236);
  EXPECT_DOUBLE_EQ(ads->banner_x(), 960 + 1000);
  g.w().flags.overlay_open = 1;
  g.step();
  EXPECT_DOUBLE_EQ(ads->banner_y(), 720 - 50);
}

}  // namespace
}  // namespace carom::testing
