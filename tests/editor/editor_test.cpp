// The editor worked by taps through the headless runner, as a player's finger
// works it: a small level built from the palette, changed with the tools,
// played at once and won, back in the editor as it was, and proven by the
// solver from the file the editor holds.
#include <gtest/gtest.h>

#include "support/run_carom.h"

namespace carom::test {
namespace {

std::vector<nlohmann::json> pieces_after_frame(const nlohmann::json& dump) {
  std::vector<nlohmann::json> out;
  for (const auto& in : dump["editor"]["level"]["instances"]) {
    const std::string k = in["kind"];
    if (k != "blackbar" && k != "whitebar" && k != "whitebar2" && k != "exitbar" && k != "pausebutton") out.push_back(in);
  }
  return out;
}

TEST(Editor, ALevelBuiltByTapsIsPlayedWonAndProven) {
  TempDir scratch;
  const RunResult run = run_carom("", slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/make_a_level.script"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dumps = run.dumps();
  ASSERT_EQ(dumps.size(), 7u);

  EXPECT_EQ(dumps[0]["scene"], "rm_editor") << "Make on the map opens the editor";
  EXPECT_EQ(pieces_after_frame(dumps[0]).size(), 3u) << "a new level: the arrow and the two stars";

  // Dragged in, snapped to the grid, stretched to three bricks; the turn undone.
  const auto built = pieces_after_frame(dumps[1]);
  ASSERT_EQ(built.size(), 4u);
  EXPECT_EQ(built[3], nlohmann::json::parse(R"({"kind": "bounce_brick", "x": 608, "y": 144, "xscale": 3})"));

  // Two kill bricks placed by taps, the second deleted.
  const auto placed = pieces_after_frame(dumps[2]);
  ASSERT_EQ(placed.size(), 5u);
  EXPECT_EQ(placed[4], nlohmann::json::parse(R"({"kind": "kill_brick", "x": 400, "y": 400})"));
  EXPECT_EQ(dumps[2]["editor"]["armed"], nullptr);

  EXPECT_EQ(dumps[3]["editor"]["message"], "A level keeps its arrow");
  EXPECT_EQ(pieces_after_frame(dumps[3]).size(), 5u);

  // Played at once, with the way back.
  EXPECT_EQ(dumps[4]["scene"], "rm_made");
  EXPECT_TRUE(first_of(dumps[4], "editbutton"));
  EXPECT_EQ(dumps[4]["save"]["exists"], false);

  // Won, and nothing of it in the save.
  EXPECT_TRUE(first_of(dumps[5], "LevelCompleteMenu"));
  EXPECT_FALSE(first_of(dumps[5], "collection1"));
  EXPECT_FALSE(first_of(dumps[5], "collection2"));
  EXPECT_EQ(dumps[5]["globals"]["gamelevel"], 1);

  EXPECT_EQ(dumps[6]["scene"], "rm_editor");
  EXPECT_EQ(dumps[6]["editor"]["level"], dumps[4]["editor"]["level"]) << "the editor as it was";

  // The solver proves the level the editor holds.
  const auto file = scratch.path() / "made.json";
  std::ofstream(file) << dumps[6]["editor"]["level"].dump();
  const auto out = scratch.path() / "proof.json";
  const std::string cmd = std::string(CAROM_SOLVE_BINARY) + " --step 1 --quiet --level '" + file.string() + "' >'" +
                          out.string() + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "winnable";
  for (const auto& r : nlohmann::json::parse(slurp(out))["levels"]) {
    EXPECT_EQ(r["star1"], true) << r;
    EXPECT_EQ(r["star2"], true) << r;
    EXPECT_EQ(r["win"]["angle"], 0.0) << "straight ahead wins, as it did in play";
  }
}

}  // namespace
}  // namespace carom::test
