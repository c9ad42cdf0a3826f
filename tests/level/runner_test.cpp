// The whole of a level through the real binary and a runner script: aim,
// launch, take a star, reach the exit, see the board and go on.
#include <cstdio>
#include <nlohmann/json.hpp>

#include "level/level_game.h"

namespace carom::testing {
namespace {

using nlohmann::json;

// Runs the game to its end and returns one parsed dump per line of its standard output, in the
// order printed. When the pipe can't be opened the result is empty, so the callers' size checks
// fail before they index into it.
std::vector<json> run_script(const std::string& script, const std::string& data_dir) {
  const std::string cmd = std::string(CAROM_BINARY) + " --headless --seed 1 --script " + script + " --data-dir " + data_dir;
  std::vector<json> dumps;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return dumps;
  std::string line;
  char buf[4096];
  while (fgets(buf, sizeof buf, p)) {
    line += buf;
    // fgets hands over at most 4095 characters at a time, so a longer dump arrives in pieces.
    // Parsing waits for the newline, since a piece alone is not valid JSON.
    if (!line.empty() && line.back() == '\n') {
      dumps.push_back(json::parse(line));
      line.clear();
    }
  }
  // pclose waits for the game to exit and gives its status, where 0 means a normal exit with code
  // 0. A failure here is recorded, but the dumps still go back to the test.
  EXPECT_EQ(pclose(p), 0);
  return dumps;
}

// Gives the first instance of the kind in dump order, or null when there is none. The pointer
// leads into the dump itself, so it holds only while that dump lives.
const json* find(const json& dump, const std::string& kind) {
  for (const json& in : dump["instances"]) {
    if (in["kind"] == kind) return &in;
  }
  return nullptr;
}

TEST(Runner, FirstLevelWonAndOnToTheSecond) {
  TempDir data;
  const auto dumps = run_script(std::string(CAROM_TEST_FIXTURES) + "/level/scripts/level1_win.txt", data.path().string());
  ASSERT_EQ(dumps.size(), 5u);

  // Launched 12 pixels right of the arrow at (200, 320), at 7 per frame.
  for (int i = 0; i < 2; ++i) {
    const json* ball = find(dumps[static_cast<size_t>(i)], "ball");
    ASSERT_NE(ball, nullptr);
    // The first dump expects 212 + 7 = 219 and the second 212 + 14 = 226, so the two must come
    // from consecutive frames.
    EXPECT_EQ((*ball)["x"], 212 + 7 * (i + 1));
    EXPECT_EQ((*ball)["y"], 320);
    EXPECT_EQ((*ball)["speed"], 7);
    EXPECT_EQ(find(dumps[static_cast<size_t>(i)], "arrow_ball"), nullptr);
  }

  const json& board = dumps[2];
  EXPECT_EQ(board["scene"], "rm_level1");
  EXPECT_EQ(board["globals"]["pause2"], 1);
  EXPECT_NE(find(board, "LevelCompleteMenu"), nullptr);
  EXPECT_NE(find(board, "BoardStarBig"), nullptr);
  const json* star = find(board, "BoardStarSmall");
  ASSERT_NE(star, nullptr);
  EXPECT_EQ((*star)["x"], 382);
  // The level's number in the corner, then the board's title, the record
  // that the first win on the first shot makes, and the replay's button.
  ASSERT_EQ(board["texts"].size(), 4u);
  EXPECT_EQ(board["texts"][2]["text"], "First try!");
  EXPECT_EQ(board["texts"][3]["text"], "Watch");
  EXPECT_EQ(board["texts"][0]["text"], "Level 1");
  const json& title = board["texts"][1];
  EXPECT_EQ(title["text"], "Level Complete");
  EXPECT_EQ(title["x"], 478);
  EXPECT_EQ(title["y"], 142);
  EXPECT_EQ(title["align"], "center");

  EXPECT_EQ(dumps[3]["scene"], "rm_level1");
  EXPECT_EQ(dumps[4]["scene"], "rm_level2");
  // The board had set this to 1; the next level must not start still paused.
  EXPECT_EQ(dumps[4]["globals"]["pause2"], 0);
  EXPECT_EQ(dumps[4]["save"]["keys"]["Level"], 2);
  EXPECT_EQ(dumps[4]["save"]["keys"]["Level11"], 1);
}

TEST(Runner, FocusLostInFlightPausesAndNothingRunsWhileAway) {
  TempDir data;
  const auto dumps = run_script(std::string(CAROM_TEST_FIXTURES) + "/level/scripts/focus_in_flight.txt", data.path().string());
  ASSERT_EQ(dumps.size(), 4u);
  const json* flying = find(dumps[0], "ball");
  ASSERT_NE(flying, nullptr);
  EXPECT_EQ((*flying)["speed"], 7);

  const json& paused = dumps[1];
  // The pause takes effect in the very next frame after the flight dump.
  EXPECT_EQ(paused["frame"], dumps[0]["frame"].get<long>() + 1);
  EXPECT_EQ(paused["globals"]["pause2"], 1);
  EXPECT_NE(find(paused, "pausemenu"), nullptr);
  EXPECT_NE(find(paused, "resumebutton"), nullptr);
  EXPECT_EQ((*find(paused, "ball"))["speed"], 0);

  EXPECT_EQ(dumps[2]["frame"], paused["frame"]) << "no frame runs while the window is away";
  EXPECT_EQ((*find(dumps[2], "ball"))["y"], (*find(paused, "ball"))["y"]);

  const json& back = dumps[3];
  // Frames count again once the window is back, yet the level stays paused and the ball keeps its
  // height: returning does not resume play.
  EXPECT_EQ(back["frame"], paused["frame"].get<long>() + 3);
  EXPECT_EQ(back["globals"]["pause2"], 1);
  EXPECT_NE(find(back, "pausemenu"), nullptr);
  EXPECT_EQ((*find(back, "ball"))["y"], (*find(paused, "ball"))["y"]);
}

}  // namespace
}  // namespace carom::testing
