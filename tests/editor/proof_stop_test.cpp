// Prove given up: a proof that runs on its thread stops within a shot when
// the player stops it, leaves the editor or closes the window, instead of
// playing on through every shot of every display.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/level_file.h"
#include "game/level_proof.h"
#include "support/game_data.h"
#include "support/level_fixture.h"
#include "support/run_carom.h"

namespace carom::test {
namespace {

using namespace std::chrono_literals;

// Polls until `done` holds or the deadline passes; true when it held.
template <typename F>
bool wait_for(F&& done, std::chrono::seconds deadline) {
  const auto until = std::chrono::steady_clock::now() + deadline;
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

TEST(ProofStop, AStoppedProofEndsWithinAFewShotsAndLeavesNothingFound) {
  LevelProver prover(game_data(), 720, 480, true);
  prover.start(fixture_level("moving_bricks.json"), 7);
  ASSERT_TRUE(wait_for([&] { return prover.shots_played() > 0; }, 120s)) << "the proof got going";
  prover.stop();
  EXPECT_EQ(prover.status().state, editor::ProofStatus::State::idle) << "said at once";
  ASSERT_TRUE(wait_for([&] { return !prover.working(); }, 120s)) << "the worker ended";
  // Every angle a tenth apart at twelve launch frames, on four displays.
  const long whole = 3600L * 12 * 4;
  EXPECT_LT(prover.shots_played(), whole / 10) << "stopped long before the end";
  EXPECT_TRUE(prover.status().figures.empty());

  // A new proof after one given up runs to its end as ever.
  editor::Level still = fixture_level("moving_bricks.json");
  for (editor::Piece& p : still.pieces) p.motion.clear();
  prover.start(still, 8);
  ASSERT_TRUE(wait_for([&] { return prover.status().state == editor::ProofStatus::State::done; }, 600s));
  EXPECT_EQ(prover.status().level_changes, 8);
  EXPECT_EQ(prover.status().figures.size(), 4u);
}

}  // namespace
}  // namespace carom::test
