// A made level's difficulty on the shipped levels' scale: the bands fall
// where the level's win share and widest run stand among the sixty shipped
// levels', the shipped levels themselves fall where their figures put them,
// and the table the game holds is the one the solver wrote.
#include <gtest/gtest.h>

#include <fstream>

#include "editor/difficulty.h"
#include "support/game_data.h"
#include "support/run_carom.h"

namespace carom::test {
namespace {

using editor::difficulty_of;

TEST(Difficulty, TheBandsFallWhereTheFiguresStandAmongTheShippedLevels) {
  const struct {
    double win_share, widest_run;
    const char* band;
    int like;
  } cases[] = {
      {1.0, 360, "Easy", 1},           // easier than every shipped level
      {0.96, 173.5, "Easy", 1},        // level 1's own figures
      {0.10, 11, "Easy", 4},           // among the first page's
      {0.04, 7.0, "Medium", 10},       // level 10 stands at the same place
      {0.02, 4.5, "Hard", 31},
      {0.0040, 3.0, "Very hard", 50},
      {0.0001, 0.1, "Very hard", 8},   // harder than every one: like the hardest, level 8
      {0.5, 0.5, "Hard", 34},          // many shots win, but only through a narrow gap: half way, the harder band
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.win_share << " / " << c.widest_run << " degrees");
    const auto d = difficulty_of(c.win_share, c.widest_run);
    EXPECT_STREQ(d.band, c.band) << d.place;
    EXPECT_EQ(d.like, c.like) << d.place;
  }
}

TEST(Difficulty, EveryShippedLevelIsLikeItselfOrOneOfTheSamePlace) {
  int per_band[std::size(editor::kBands)] = {};
  for (const editor::ShippedFigures& s : editor::shipped_figures()) {
    SCOPED_TRACE("level " + std::to_string(s.level));
    const auto d = difficulty_of(s.win_share, s.widest_run);
    const auto& like = editor::shipped_figures()[static_cast<size_t>(d.like - 1)];
    EXPECT_EQ(difficulty_of(like.win_share, like.widest_run).place, d.place);
    for (size_t b = 0; b < std::size(editor::kBands); ++b) per_band[b] += d.band == editor::kBands[b];
  }
  // The scale spans the game: every band holds shipped levels.
  for (int n : per_band) EXPECT_GT(n, 0);
}

TEST(Difficulty, TheTableIsTheSolversAndTheHeaderSaysTheLabel) {
  std::ifstream in(std::string(CAROM_TEST_FIXTURES) + "/../docs/levels.json");
  ASSERT_TRUE(in);
  const auto docs = nlohmann::json::parse(in)["levels"];
  size_t n = 0;
  for (const auto& r : docs) {
    if (r["display"] != "720x480") continue;
    ASSERT_LT(n, editor::shipped_figures().size());
    const auto& s = editor::shipped_figures()[n++];
    EXPECT_EQ(s.level, r["level"]);
    EXPECT_EQ(s.win_share, r["win_share"].get<double>()) << "level " << s.level << ": the table in difficulty.cpp is stale";
    EXPECT_EQ(s.widest_run, r["widest_run"].get<double>()) << "level " << s.level;
  }
  EXPECT_EQ(n, editor::shipped_figures().size());

  editor::Level level;
  EXPECT_EQ(editor::difficulty_label(level), "") << "not proven";
  level.proof = {{"1920x1080", 0.5, true, true, 90, 900, 0, 0}, {"720x480", 0.02, true, true, 90, 45, 0, 0}};
  EXPECT_EQ(editor::difficulty_label(level), "Hard, like level 31") << "the desktop's figures";
  level.proof[1].win_share = 0;
  EXPECT_EQ(editor::difficulty_label(level), "") << "cannot be won there";
}

}  // namespace
}  // namespace carom::test
