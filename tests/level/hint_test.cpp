// The hint through the real binary: level 2 at 720 x 480, where a shot at
// 330 degrees dies at a hazard within a second.
#include <gtest/gtest.h>

#include <cmath>

#include "level/hint.h"
#include "level/kinds.h"
#include "level/level_game.h"
#include "support/run_carom.h"

namespace carom {
namespace {

using nlohmann::json;
using test::run_carom;
using test::TempDir;
constexpr auto find = test::first_of;

constexpr double kArrowX = 200, kArrowY = 430;  // level 2's arrow

// A release far along a direction from the arrow, and time to fly.
std::string shot(double degrees, int frames) {
  const double a = degrees * M_PI / 180;
  return "release " + std::to_string(kArrowX + 1000 * std::cos(a)) + " " + std::to_string(kArrowY - 1000 * std::sin(a)) +
         "\nwait " + std::to_string(frames) + "\n";
}

TEST(Hint, AppearsAfterTheThirdDeathAndWinsWhenFollowed) {
  TempDir data;
  std::string script = "wait 3\ngoto rm_level2\nwait 2\n";
  for (int death = 1; death <= 3; ++death) script += shot(330, 80) + "dump\n";
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NE(find(d[static_cast<size_t>(i)], "arrow_ball"), nullptr) << "the level has restarted";
  }
  EXPECT_EQ(find(d[0], "hintarrow"), nullptr);
  EXPECT_EQ(find(d[1], "hintarrow"), nullptr) << "not before the third death";
  const json* ghost = find(d[2], "hintarrow");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ((*ghost)["visible"], true);
  EXPECT_EQ((*ghost)["x"], kArrowX);
  EXPECT_EQ((*ghost)["y"], kArrowY);

  // Followed: the ghost's angle wins the level, and the ghost goes with the arrow.
  const double angle = (*ghost)["angle"].get<double>();
  const auto won = run_carom("--seed 1 --data-dir '" + data.str() + "'",
                             script + shot(angle, 1) + "dump\nwait 400\ndump\n", data);
  ASSERT_EQ(won.status, 0) << won.err;
  const auto w = won.dumps();
  ASSERT_EQ(w.size(), 5u);
  EXPECT_EQ((*find(w[3], "hintarrow"))["visible"], false) << "hidden once the ball is off";
  EXPECT_NE(find(w[4], "LevelCompleteMenu"), nullptr);
}

TEST(Hint, AVisitStartsAfreshAndRestartsDoNotCount) {
  TempDir data;
  std::string script = "wait 3\ngoto rm_level2\nwait 2\n";
  script += shot(330, 80) + shot(330, 80);
  script += "key r tap\nkey r tap\n";               // restarts are not deaths
  script += "goto rm_LevelSelection\nwait 3\ngoto rm_level2\nwait 2\n";  // a new visit
  script += shot(330, 80) + "dump\n" + shot(330, 80) + shot(330, 80) + "dump\n";
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(find(d[0], "hintarrow"), nullptr) << "one death in this visit";
  EXPECT_NE(find(d[1], "hintarrow"), nullptr) << "three in this visit";
}

// Level 41's shot waits for its motion: released at frame 100 of the level.
// The ghost pulses in the frames that lead to that release, and a release
// in the last frame of the pulse wins.
TEST(Hint, TheGhostPulsesWhenToReleaseAShotThatWaits) {
  testing::LevelGame g({.hints = true});
  g.enter("rm_level41");
  g.w().visit.deaths = 3;  // as after three balls lost
  g.w().restart();
  g.step();
  auto& ghost = static_cast<HintArrow&>(g.the(kinds::hintarrow));
  ASSERT_TRUE(g.w().hints().state(41) == HintService::State::proven);
  const HintShot shot = g.w().hints().shot(41);
  ASSERT_EQ(shot.frame, 100) << "the shipped hint changed: pick the frames below again";
  std::vector<int> pulsing;
  for (int f = 1; f <= shot.frame; ++f) {
    g.step();  // level frame f (its entry was frame 0)
    if (ghost.pulsing()) pulsing.push_back(f);
  }
  ASSERT_FALSE(pulsing.empty());
  const int release = shot.frame + 1;  // the frame that sees the release
  EXPECT_EQ(pulsing.front(), release - HintArrow::kPulse + 1);
  EXPECT_EQ(pulsing.back(), shot.frame) << "the frame before the one that sees the release";
  const Instance& arrow = g.the(kinds::arrow_ball);
  const double a = shot.angle * M_PI / 180;
  g.release(arrow.x + 1000 * std::cos(a), arrow.y - 1000 * std::sin(a));
  g.step(400);
  EXPECT_EQ(g.count(kinds::LevelCompleteMenu), 1);
}

// Without a proof (here: a game without the hint service) the ghost is made
// but never shows.
TEST(Hint, AHintNotProvenIsNotShown) {
  testing::LevelGame g;
  g.enter("rm_level2");
  for (int death = 1; death <= 3; ++death) {
    const double a = 330 * M_PI / 180;
    g.release(kArrowX + 1000 * std::cos(a), kArrowY - 1000 * std::sin(a));
    g.step(80);
  }
  ASSERT_EQ(g.w().visit.deaths, 3);
  Instance& ghost = g.the("hintarrow");
  g.step(30);
  EXPECT_FALSE(ghost.visible);
}

}  // namespace
}  // namespace carom
