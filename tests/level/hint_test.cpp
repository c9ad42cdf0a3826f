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

// The steps through the runner: nothing for two lost balls; after the third,
// the sector, which holds the winning direction off its middle; after the
// fifth, the ghost of the shot itself, which wins when followed.
TEST(Hint, ShowsASectorAfterTheThirdDeathAndTheShotAfterTheFifth) {
  TempDir data;
  std::string script = "wait 3\ngoto rm_level2\nwait 2\n";
  for (int death = 1; death <= 5; ++death) script += shot(330, 80) + "dump\n";
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 5u);
  for (size_t i = 0; i < d.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_NE(find(d[i], "arrow_ball"), nullptr) << "the level has restarted";
    const bool sector = i + 1 >= 3 && i + 1 < 5, ghost = i + 1 >= 5;
    EXPECT_EQ(find(d[i], "hintsector") != nullptr, sector);
    EXPECT_EQ(find(d[i], "hintarrow") != nullptr, ghost);
  }
  for (size_t i : {2u, 3u}) {
    const json* sector = find(d[i], "hintsector");
    EXPECT_EQ((*sector)["visible"], true);
    EXPECT_EQ((*sector)["x"], kArrowX);
    EXPECT_EQ((*sector)["y"], kArrowY);
  }
  const json* ghost = find(d[4], "hintarrow");
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ((*ghost)["visible"], true);
  EXPECT_EQ((*ghost)["x"], kArrowX);
  EXPECT_EQ((*ghost)["y"], kArrowY);

  // The shot lies inside the sector, and not at its middle.
  const double angle = (*ghost)["angle"].get<double>();
  const double middle = (*find(d[3], "hintsector"))["angle"].get<double>();
  EXPECT_LE(std::abs(angle - middle), HintSector::kWidth / 2);
  EXPECT_GE(std::abs(angle - middle), 0.5);

  // Followed: the ghost's angle wins the level, and the ghost goes with the arrow.
  const auto won = run_carom("--seed 1 --data-dir '" + data.str() + "'",
                             script + shot(angle, 1) + "dump\nwait 400\ndump\n", data);
  ASSERT_EQ(won.status, 0) << won.err;
  const auto w = won.dumps();
  ASSERT_EQ(w.size(), 7u);
  EXPECT_EQ((*find(w[5], "hintarrow"))["visible"], false) << "hidden once the ball is off";
  EXPECT_NE(find(w[6], "LevelCompleteMenu"), nullptr);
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
  EXPECT_EQ(find(d[0], "hintsector"), nullptr) << "one death in this visit";
  EXPECT_NE(find(d[1], "hintsector"), nullptr) << "three in this visit";
}

// Level 41's shot waits for its motion: released at frame 100 of the level.
// The sector tells nothing of the moment; the ghost pulses in the frames
// that lead to that release, and a release in the last frame of the pulse wins.
TEST(Hint, TheGhostPulsesWhenToReleaseAShotThatWaits) {
  testing::LevelGame g({.hints = true});
  g.enter("rm_level41");
  g.w().visit.deaths = HintSector::kAfterDeaths;  // as after three balls lost
  g.w().restart();
  g.step();
  EXPECT_EQ(g.count(kinds::hintarrow), 0);
  ASSERT_EQ(g.count(kinds::hintsector), 1);
  g.step(150);
  EXPECT_TRUE(g.the(kinds::hintsector).visible) << "the sector stays as it is through the moment";
  g.w().visit.deaths = HintArrow::kAfterDeaths;  // as after five
  g.w().restart();
  g.step();
  EXPECT_EQ(g.count(kinds::hintsector), 0);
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
  g.release(arrow.x() + 1000 * std::cos(a), arrow.y() - 1000 * std::sin(a));
  g.step(400);
  EXPECT_EQ(g.count(kinds::LevelCompleteMenu), 1);
}

// Without a proof (here: a game without the hint service) neither step shows.
TEST(Hint, AHintNotProvenIsNotShown) {
  testing::LevelGame g;
  g.enter("rm_level2");
  for (int death = 1; death <= 5; ++death) {
    const double a = 330 * M_PI / 180;
    g.release(kArrowX + 1000 * std::cos(a), kArrowY - 1000 * std::sin(a));
    g.step(80);
    SCOPED_TRACE(death);
    const char* step = death >= 5 ? "hintarrow" : death >= 3 ? "hintsector" : nullptr;
    if (!step) continue;
    Instance& hint = g.the(step);
    g.step(30);
    EXPECT_FALSE(hint.visible);
  }
}

}  // namespace
}  // namespace carom
