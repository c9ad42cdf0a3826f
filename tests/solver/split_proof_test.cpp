// A made level proven in parts, as the browser's workers prove it: the parts
// played in any order, handed over as text and merged give the figures of
// the proof the window runs on its threads, and what is handed over is
// checked before it is merged.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/level_file.h"
#include "game/level_proof.h"
#include "shell/scenes.h"
#include "support/game_data.h"

namespace carom::test {
namespace {

editor::Level level_file(const std::string& text) {
  const editor::Read read = editor::read_level(text, game_data().kinds);
  EXPECT_TRUE(read.level) << read.error;
  return read.level.value_or(editor::Level{});
}

editor::Level shipped(int n) {
  for (const SceneData& s : game_data().scenes) {
    if (s.name == level_scene(n)) return level_file(editor::level_text(editor::level_of_scene(s, n)));
  }
  ADD_FAILURE() << "no level " << n;
  return {};
}

solve::Options coarse() {
  solve::Options o;
  o.angle_step = 2;
  o.frame_span = 30;
  o.threads = 4;
  return o;
}

// Level 8's hazard moves, so its shots are launched at several frames and a
// display's shots fill more than one part; level 1 stands still.
TEST(SplitProof, PartsPlayedInAnyOrderAndHandedOverAsTextMergeIntoTheThreadedProof) {
  const std::vector<solve::Display> displays{{844, 390}, {1920, 1080}};
  for (int n : {1, 8}) {
    SCOPED_TRACE("level " + std::to_string(n));
    const editor::Level level = shipped(n);
    const MadeProof threaded = prove_made_level(game_data(), level, displays, coarse());
    ASSERT_TRUE(threaded.winnable());

    const SplitProof split(game_data(), level, displays, coarse());
    const size_t parts = split.plan().parts.size();
    if (n == 8) {
      ASSERT_GT(parts, displays.size());
    }
    std::vector<solve::PartResult> results(parts);
    for (size_t i = parts; i-- > 0;) {
      const auto handed = read_part(part_text(split.play(i)));
      ASSERT_TRUE(handed) << "part " << i;
      results[i] = *handed;
    }
    const MadeProof merged = split.merge(results);
    EXPECT_EQ(merged.figures, threaded.figures);

    // The widest run is counted in shots at any one launch frame, as a sweep
    // of every angle at each frame finds it.
    const solve::Solver solver(game_data(), editor::made_scene(level, ""));
    for (size_t d = 0; d < displays.size(); ++d) {
      const solve::LevelReport& r = merged.reports[d];
      EXPECT_EQ(r.moving, n == 8);
      size_t widest = 0;
      for (int f = 0; f < (r.moving ? 3 : 1); ++f) {
        widest = std::max(widest, solve::widest_win_run(solver.sweep(solve::kMadeLevel, displays[d], f * 10, coarse())).second);
      }
      EXPECT_EQ(merged.figures[d].widest_run, static_cast<int>(widest)) << displays[d].name();
    }
  }
}

TEST(SplitProof, HandedOverTextThatIsNotAPartsResultIsRefused) {
  solve::PartResult r;
  r.tally.wins = 2;
  r.tally.fastest = 40;
  r.tally.fastest_at = 7;
  r.won = {0, 1, 1};
  EXPECT_EQ(read_part(part_text(r)), r) << part_text(r);
  for (const char* bad : {"", "1 2 3", "2 0 1 0 0 0 40 7 - - 011 more", "2 0 1 0 0 0 40 7 - - 012",
                          "2 0 1 0 0 0 40 x - - 011", "2 0 1 0 0 0 40 -7 - - 011", "2 0 1 0 0 0 40 7 - -"}) {
    EXPECT_FALSE(read_part(bad)) << bad;
  }
  EXPECT_FALSE(read_part("0 0 0 0 0 0 -1 0 - - " + std::string(solve::kPartShots + 1, '0'))) << "more shots than a part";

  const SplitProof split(game_data(), shipped(1), {{720, 480}}, coarse());
  EXPECT_THROW(split.merge({}), std::invalid_argument) << "too few parts";
  std::vector<solve::PartResult> short_parts(split.plan().parts.size(), r);
  EXPECT_THROW(split.merge(short_parts), std::invalid_argument) << "parts with too few shots";
}

}  // namespace
}  // namespace carom::test
