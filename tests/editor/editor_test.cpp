// The editor worked by taps through the headless runner, as a player's finger
// works it: a small level built from the palette, changed with the tools,
// played at once and won, back in the editor as it was, and proven by the
// game's own solver and by carom-solve from the file the editor holds, with
// the same figures, its winning shot watched and won.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/level_file.h"
#include "support/game_data.h"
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
  const auto data = scratch.path() / "data";
  const RunResult run = run_carom("--data-dir '" + data.string() + "'",
                                  slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/make_a_level.script"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dumps = run.dumps();
  ASSERT_EQ(dumps.size(), 11u);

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

  // Prove: the game's solver finds it winnable on the player's display and
  // the four shapes, both stars taken; Watch plays the winning shot and wins.
  const auto proof = dumps[7]["editor"]["level"]["level"]["proof"];
  ASSERT_EQ(proof.size(), 4u) << "the desktop's display is one of the four shapes";
  for (const auto& f : proof) {
    EXPECT_GT(f["win_share"].get<double>(), 0.0) << f;
    EXPECT_EQ(f["star1"], true) << f;
    EXPECT_EQ(f["star2"], true) << f;
    EXPECT_GT(f["widest_run"].get<int>(), 0) << f;
  }
  EXPECT_EQ(dumps[8]["scene"], "rm_made");
  EXPECT_TRUE(first_of(dumps[8], "shotreplay"));
  EXPECT_TRUE(first_of(dumps[8], "LevelCompleteMenu")) << "the proof's shot wins as it is watched";

  // Shared: kept in My levels, its link beside it, the link the level itself.
  EXPECT_EQ(dumps[9]["editor"]["message"], "Shared in My levels; its link is in made-1.link.txt");
  EXPECT_EQ(dumps[10]["scene"], "rm_mylevels");
  EXPECT_EQ(slurp(data / "made-1.json"), editor::level_text(*editor::read_level(dumps[9]["editor"]["level"].dump(), game_data().kinds).level));
  const editor::Read linked = editor::read_link(slurp(data / "made-1.link.txt"), game_data().kinds);
  ASSERT_TRUE(linked.level) << linked.error;
  EXPECT_EQ(linked.level->proof.size(), 4u);

  // carom-solve proves the level the editor holds with the same figures.
  const auto file = scratch.path() / "made.json";
  std::ofstream(file) << dumps[6]["editor"]["level"].dump();
  const auto out = scratch.path() / "proof.json";
  const std::string cmd = std::string(CAROM_SOLVE_BINARY) + " --quiet --level '" + file.string() + "' >'" +
                          out.string() + "' 2>/dev/null";
  const int raw = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0) << "winnable";
  const auto reports = nlohmann::json::parse(slurp(out))["levels"];
  ASSERT_EQ(reports.size(), proof.size());
  for (size_t i = 0; i < reports.size(); ++i) {
    EXPECT_EQ(reports[i]["display"], proof[i]["display"]);
    EXPECT_EQ(reports[i]["win_share"], proof[i]["win_share"]);
    EXPECT_EQ(reports[i]["fastest_win"], proof[i]["fastest_win"]);
    EXPECT_EQ(reports[i]["win"]["angle"], 0.0) << "straight ahead wins, as it did in play";
  }
}

const nlohmann::json* kill_brick_of(const nlohmann::json& dump) {
  for (const auto& in : dump["instances"]) {
    if (in["kind"] == "kill_brick") return &in;
  }
  return nullptr;
}

TEST(Editor, AKillBrickGivenAPathByTapsMovesInPlayAndTheProofsShotWinsAsWatched) {
  TempDir scratch;
  const RunResult run = run_carom("--data-dir '" + (scratch.path() / "data").string() + "'",
                                  slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/moving_level.script"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dumps = run.dumps();
  ASSERT_EQ(dumps.size(), 7u);
  EXPECT_EQ(dumps[0]["editor"]["message"], "Tap a kill brick first: Path chooses how it moves");
  // Stopped part of the way: nothing found, the panel closed.
  EXPECT_EQ(dumps[1]["editor"]["message"], "Proof stopped");
  EXPECT_FALSE(dumps[1]["editor"]["level"]["level"].contains("proof"));
  EXPECT_EQ(dumps[1]["editor"]["panel"], false);

  const auto made = pieces_after_frame(dumps[2]);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_EQ(made[3], nlohmann::json::parse(R"({"kind": "kill_brick", "x": 560, "y": 224, "motion": "updown 192"})"));
  EXPECT_EQ(dumps[2]["editor"]["message"], "Path: up and down, 192 px");

  // In play it swings down from where it stands, on its own column.
  double ys[2];
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(dumps[3 + i]["scene"], "rm_made");
    const auto* brick = kill_brick_of(dumps[3 + i]);
    ASSERT_TRUE(brick);
    EXPECT_EQ((*brick)["x"], 560);
    ys[i] = (*brick)["y"];
    EXPECT_GT(ys[i], 224);
    EXPECT_LE(ys[i], 224 + 192 + 4);
  }
  EXPECT_NE(ys[0], ys[1]);

  // Proven on every display as it is played: winnable, but not by every shot,
  // its difficulty said in the header and on the panel, and the winning shot
  // the panel offers wins when it is watched.
  const auto header = dumps[5]["editor"]["level"]["level"];
  const auto proof = header["proof"];
  ASSERT_EQ(proof.size(), 4u);
  for (const auto& f : proof) {
    EXPECT_GT(f["win_share"].get<double>(), 0.0) << f;
    EXPECT_LT(f["win_share"].get<double>(), 0.9) << f;
  }
  ASSERT_TRUE(header.contains("difficulty"));
  std::vector<std::string> texts;
  for (const auto& t : dumps[5]["texts"]) texts.push_back(t["text"]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Difficulty: " + header["difficulty"].get<std::string>()), texts.end());
  EXPECT_EQ(dumps[6]["scene"], "rm_made");
  EXPECT_TRUE(first_of(dumps[6], "shotreplay"));
  EXPECT_TRUE(first_of(dumps[6], "LevelCompleteMenu")) << "the watched shot wins, whatever the finger that tapped Watch";
}

TEST(Editor, AWalledOffLevelOpenedFromAFileIsProvenAndRefusedForSharingWithTheReason) {
  TempDir scratch;
  const auto data = scratch.path() / "data";
  const RunResult run = run_carom("--data-dir '" + data.string() + "' --level '" + std::string(CAROM_TEST_FIXTURES) +
                                      "/editor/walled_off.json'",
                                  slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/refused.script"), scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  const auto dumps = run.dumps();
  ASSERT_EQ(dumps.size(), 5u);
  EXPECT_EQ(dumps[0]["scene"], "rm_made") << "a level given at start-up opens into play";
  EXPECT_TRUE(std::filesystem::exists(data / "opened-1.json")) << "kept among the opened levels";
  EXPECT_EQ(dumps[2]["scene"], "rm_editor");
  std::vector<std::string> texts;
  for (const auto& t : dumps[2]["texts"]) texts.push_back(t["text"]);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Proving: every shot, on every display"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "25 %"), texts.end()) << "one display of four proven";
  const auto proof = dumps[3]["editor"]["level"]["level"]["proof"];
  ASSERT_EQ(proof.size(), 4u);
  for (const auto& f : proof) EXPECT_EQ(f["win_share"], 0) << f;
  EXPECT_EQ(dumps[4]["editor"]["message"], "Not shared: no shot reaches the exit on 720x480");
  EXPECT_FALSE(std::filesystem::exists(data / "made-1.json")) << "nothing shared";
}

TEST(Editor, ABadLevelGivenAtStartUpIsToldAndTheGameGoesOn) {
  TempDir scratch;
  std::ofstream(scratch.path() / "bad.json") << R"({"name": "rm_made", "width": 960, "height": 640, "instances": []})";
  const RunResult run =
      run_carom("--level '" + (scratch.path() / "bad.json").string() + "'", "wait 200\ndump\n", scratch);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "carom: " + (scratch.path() / "bad.json").string() + ": missing the header \"level\"\n");
  EXPECT_EQ(run.dumps().at(0)["scene"], "rm_menu");
}

}  // namespace
}  // namespace carom::test
