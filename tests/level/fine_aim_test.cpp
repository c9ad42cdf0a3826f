// Fine aim on a phone (460 dpi, 2532 x 1170): a finger that rests takes fine
// aim, which turns the arrow by a tenth of a degree for every 2 mm of travel
// across the aim; a finger that keeps moving aims as it always did, and a
// release shoots along whichever aim holds the arrow.
#include <cmath>
#include <sstream>

#include "level/aiming.h"
#include "level/fine_aim.h"
#include "level/kinds.h"
#include "level/level_game.h"
#include "support/run_carom.h"

namespace carom::testing {
namespace {

constexpr double kArrowX = 200, kArrowY = 320;  // level 1's arrow

struct Phone : LevelGame {
  Phone() : LevelGame({.os = OsFamily::Android, .display_width = 2532, .display_height = 1170, .dpi = 460}) {
    enter("rm_level1");
  }
  double mm() { return w().scene_px_per_mm(); }
  ArrowBall& arrow() { return static_cast<ArrowBall&>(the(kinds::arrow_ball)); }
  // A finger at `degrees` from the arrow, `mm_out` millimetres away.
  Vec2 at(double degrees, double mm_out) {
    const double a = degrees * M_PI / 180;
    return {kArrowX + std::cos(a) * mm_out * mm(), kArrowY - std::sin(a) * mm_out * mm()};
  }
  // Presses there and rests until fine aim holds the arrow.
  void rest(Vec2 p) {
    press(p.x, p.y);
    step(FineAim::kRestFrames);
  }
  // Slides the finger from `from` to `to` a millimetre a frame, as a thumb does.
  void slide(Vec2 from, Vec2 to) {
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(to.x - from.x, to.y - from.y) / mm())));
    for (int k = 1; k <= steps; ++k) {
      move(from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps);
      step();
    }
  }
};

TEST(FineAim, TheDensityGivesTheMillimetre) {
  Phone g;
  // 460 dpi is 18.1 display pixels a millimetre; the view scales 960 scene
  // pixels of the level to the display's width or less.
  EXPECT_GT(g.mm(), 4);
  EXPECT_LT(g.mm(), 18.2);
  LevelGame desk;  // 96 dpi, 720 x 480
  desk.enter("rm_level1");
  EXPECT_NEAR(desk.w().scene_px_per_mm() * 25.4, 96.0 * desk.w().view().width / desk.w().view().port[2], 1e-9);
}

TEST(FineAim, AFingerThatKeepsMovingAimsPlainly) {
  Phone g;
  const Vec2 start = g.at(30, 40);
  g.press(start.x, start.y);
  g.step();
  // Round the arrow by 2 mm a frame, for longer than a rest takes.
  for (int f = 1; f <= 3 * FineAim::kRestFrames; ++f) {
    const Vec2 p = g.at(30 + f * (2.0 / 40) * 180 / M_PI, 40);
    g.move(p.x, p.y);
    g.step();
    ASSERT_FALSE(g.arrow().fine_engaged()) << "frame " << f;
    ASSERT_DOUBLE_EQ(g.arrow().angle(), point_direction({kArrowX, kArrowY}, p)) << "frame " << f;
  }
}

TEST(FineAim, ARestTakesFineAimOnlyWhenItIsLongEnough) {
  Phone g;
  const Vec2 p = g.at(20.03, 40);
  g.press(p.x, p.y);
  g.step(FineAim::kRestFrames - 1);
  EXPECT_FALSE(g.arrow().fine_engaged());
  // A tremble within 1.5 mm is still a rest (here along the aim, which
  // leaves the plain aim as it was).
  const Vec2 near = g.at(20.03, 41);
  g.move(near.x, near.y);
  g.step();
  EXPECT_TRUE(g.arrow().fine_engaged());
  EXPECT_DOUBLE_EQ(g.arrow().angle(), 20.0) << "the aim taken over in whole tenths";

  Phone h;
  h.press(p.x, p.y);
  h.step(FineAim::kRestFrames - 1);
  h.move(p.x, p.y + 2 * h.mm());  // moved on: the rest starts again
  h.step(FineAim::kRestFrames - 1);
  EXPECT_FALSE(h.arrow().fine_engaged());
  h.step();
  EXPECT_TRUE(h.arrow().fine_engaged());
}

TEST(FineAim, TravelAcrossTheAimTurnsTheArrowByTenths) {
  struct Case {
    double aim;     // degrees from the arrow where the finger rests
    double across;  // mm of travel, counterclockwise about the arrow
    double along;   // mm of travel along the aim
    double turned;  // degrees
  };
  const Case cases[] = {
      {20, 2, 0, 0.1},     {20, -2, 0, -0.1},   {20, 0.9, 0, 0.0},    {20, 1.1, 0, 0.1},
      {20, 20, 0, 1.0},    {20, -30, 0, -1.5},  {20, 0, 25, 0.0},     {20, 4, -10, 0.2},
      {135, 6, 0, 0.3},    {270, -8, 0, -0.4},  {0.04, -2, 0, -0.1},  {359.96, 2, 0, 0.1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("aim " + std::to_string(c.aim) + ", across " + std::to_string(c.across) + " mm");
    Phone g;
    const Vec2 p = g.at(c.aim, 45);
    g.rest(p);
    ASSERT_TRUE(g.arrow().fine_engaged());
    const double base = g.arrow().angle();
    ASSERT_DOUBLE_EQ(base, round_to_tenth(c.aim));
    const double a = base * M_PI / 180;
    // Across: counterclockwise about the arrow, with y growing downward.
    const double dx = (-std::sin(a) * c.across + std::cos(a) * c.along) * g.mm();
    const double dy = (-std::cos(a) * c.across - std::sin(a) * c.along) * g.mm();
    g.slide(p, {p.x + dx, p.y + dy});
    EXPECT_NEAR(g.arrow().angle(), round_to_tenth(base + c.turned), 1e-9);
  }
}

TEST(FineAim, TheReleaseShootsAlongTheFineAim) {
  Phone g;
  const Vec2 p = g.at(10, 50);
  g.rest(p);
  // 13.4 mm on: 0.67 degrees, shown and shot as 0.7 (whole tenths).
  const double on = 13.4 * g.mm();
  const Vec2 q{p.x - std::sin(10 * M_PI / 180) * on, p.y - std::cos(10 * M_PI / 180) * on};
  g.slide(p, q);
  g.step(5);
  g.release(q.x, q.y);
  g.step();
  ASSERT_EQ(g.count(kinds::ball), 1);
  EXPECT_NEAR(g.the(kinds::ball).direction(), 10.7, 1e-9);
  EXPECT_EQ(g.count(kinds::arrow_ball), 0);
}

// A player who rests without meaning to, then drags as ever: the drag takes
// the plain aim back, and the arrow points at the finger.
TEST(FineAim, AQuickDragAfterARestAimsPlainlyAgain) {
  Phone g;
  const Vec2 p = g.at(0, 40), star = g.at(40, 40);
  g.rest(p);
  ASSERT_TRUE(g.arrow().fine_engaged());
  g.move(star.x, star.y);
  g.step();
  EXPECT_FALSE(g.arrow().fine_engaged());
  EXPECT_DOUBLE_EQ(g.arrow().angle(), point_direction({kArrowX, kArrowY}, star));
  g.step(FineAim::kRestFrames);  // and a new rest there takes fine aim again
  EXPECT_TRUE(g.arrow().fine_engaged());
}

TEST(FineAim, AQuickTapShootsPlainlyAndTheNextFingerStartsAfresh) {
  Phone g;
  const Vec2 p = g.at(33.33, 40);
  g.tap(p.x, p.y);
  ASSERT_EQ(g.count(kinds::ball), 1);
  EXPECT_NEAR(g.the(kinds::ball).direction(), 33.33, 1e-6) << "no rounding without fine aim";

  FineAim fine;  // lifting the finger ends fine aim
  for (int f = 0; f < FineAim::kRestFrames; ++f) fine.update({0, 0}, true, 45, 10);
  ASSERT_TRUE(fine.engaged());
  EXPECT_FALSE(fine.update({0, 0}, false, 45, 10).has_value());
  EXPECT_FALSE(fine.engaged());
  EXPECT_FALSE(fine.update({0, 0}, true, 45, 10).has_value());
}

}  // namespace
}  // namespace carom::testing

namespace carom::testing {
namespace {

// Level 21 on the phone through the runner, by press, move and release as a
// finger gives them: its narrowest winning run on this display is 19.3 to 19.7
// degrees. The finger comes down 50 mm out at 18.9 degrees, a losing shot,
// rests, and travels across the aim: 12 mm on is the middle of the run, and 4
// mm either side of it still wins. A drag that never rests aims plainly.
TEST(FineAim, TheRunnerWinsLevel21ByAFingerWithMillimetresToSpare) {
  struct Case {
    double travel;  // mm across the aim
    bool rest;
    bool wins;
  };
  const Case cases[] = {{12, true, true}, {8, true, true}, {16, true, true}, {0, true, false}, {12, false, false}};
  const double mm = 480 / 25.4 / (2532.0 / 1039);  // the level's view is 1039 pixels wide on the display
  const double ax = 290, ay = 480, a = 18.9 * M_PI / 180;
  const double px = ax + std::cos(a) * 50 * mm, py = ay - std::sin(a) * 50 * mm;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.travel) + " mm" + (c.rest ? " after a rest" : " without one"));
    test::TempDir data;
    std::ostringstream s;
    s << "wait 3\ngoto rm_level21\nwait 2\ndump\npress " << px << " " << py << "\nwait "
      << (c.rest ? FineAim::kRestFrames + 6 : 1) << "\n";
    const double qx = px - std::sin(a) * c.travel * mm, qy = py - std::cos(a) * c.travel * mm;
    for (int k = 1; k <= 10; ++k) s << "move " << px + (qx - px) * k / 10 << " " << py + (qy - py) * k / 10 << "\nwait 1\n";
    s << "release " << qx << " " << qy << "\nwait 400\ndump\n";
    const auto r = test::run_carom("--os ios --display 2532x1170 --dpi 480 --seed 1 --data-dir '" + data.str() + "'",
                                   s.str(), data);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto d = r.dumps();
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(d[0]["view"]["width"], 1039) << "the level's view changed: work the millimetre out again";
    EXPECT_EQ(test::first_of(d[1], "LevelCompleteMenu") != nullptr, c.wins);
  }
}

}  // namespace
}  // namespace carom::testing
