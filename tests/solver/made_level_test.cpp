// Made levels proven by the solver: a shipped level played from its file is
// the level the game ships, figure for figure, and carom-solve tells a
// winnable level, one that cannot be won and a bad file apart by its exit
// status, sharing only what it has proven.
#include <gtest/gtest.h>

#include "editor/level_file.h"
#include "shell/scenes.h"
#include "support/game_data.h"
#include "support/run_carom.h"
#include "tools/solve/proof.h"
#include "tools/solve/solver.h"

namespace carom::test {
namespace {

using solve::Display;
using solve::LevelReport;

std::string fixture(const std::string& name) { return std::string(CAROM_TEST_FIXTURES) + "/editor/" + name; }

// Uses EXPECT rather than ASSERT throughout, so one run reports each figure that differs, not just
// the first.
void expect_same(const LevelReport& made, const LevelReport& shipped) {
  EXPECT_EQ(made.shots, shipped.shots);
  EXPECT_EQ(made.wins, shipped.wins);
  EXPECT_EQ(made.deaths, shipped.deaths);
  EXPECT_EQ(made.star1_shots, shipped.star1_shots);
  EXPECT_EQ(made.star2_shots, shipped.star2_shots);
  EXPECT_EQ(made.moving, shipped.moving);
  EXPECT_EQ(made.fastest_win, shipped.fastest_win);
  // Folds an optional shot into one number, so a missing shot can be compared like a present one.
  // A shot at 90 degrees on frame 20 gives 90 + 1000 * 20 = 20090, and no shot gives -1. Angles
  // under 1000 cannot run into the frame's part.
  auto angle = [](const std::optional<solve::Shot>& s) { return s ? s->angle + 1000 * s->frame : -1; };
  EXPECT_EQ(angle(made.win), angle(shipped.win));
  EXPECT_EQ(angle(made.star1_shot), angle(shipped.star1_shot));
  EXPECT_EQ(angle(made.star2_shot), angle(shipped.star2_shot));
}

// Every whole degree on the desktop's display; tools/solve/check_exports.sh
// checks every tenth of one on the four shapes against docs/levels.json.
TEST(MadeLevels, EveryShippedLevelFromItsFileProvesAsTheShippedOne) {
  solve::Options o;
  o.angle_step = 1;
  const Display d{720, 480};
  // One solver serves all the shipped levels, while a made level is handed to its solver's
  // constructor and so needs a new one each time round the loop.
  const solve::Solver shipped(game_data());
  for (int n = 1; n <= kLevels; ++n) {
    // A mismatch is reported from inside expect_same, which does not know the level, so the trace
    // has to name it.
    SCOPED_TRACE("level " + std::to_string(n));
    const SceneData* scene = nullptr;
    for (const SceneData& s : game_data().scenes) {
      if (s.name == level_scene(n)) scene = &s;
    }
    ASSERT_TRUE(scene);
    // The scene goes out to level text and is read back from it, so a figure lost by either the
    // writer or the reader shows up as a different proof.
    const editor::Read file =
        editor::read_level(editor::level_text(editor::level_of_scene(*scene, n)), game_data().kinds);
    ASSERT_TRUE(file.level) << file.error;
    const solve::Solver made(game_data(), editor::made_scene(*file.level, ""));
    expect_same(made.solve(solve::kMadeLevel, d, o), shipped.solve(n, d, o));
  }
}

struct CliRun {
  int status;
  std::string out, err;
};

// The arguments go to the shell as they stand, so callers must quote their paths. Each call
// overwrites out.txt and err.txt in the scratch directory, which is why both are read into the
// result before returning.
CliRun solve_cli(const std::string& args, const TempDir& scratch) {
  const auto out = scratch.path() / "out.txt", err = scratch.path() / "err.txt";
  const std::string cmd = std::string(CAROM_SOLVE_BINARY) + " " + args + " --step 2 --quiet >'" + out.string() +
                          "' 2>'" + err.string() + "' </dev/null";
  const int raw = std::system(cmd.c_str());
  // std::system gives a wait status, whose exit code means something only after a normal exit. A
  // run ended by a signal becomes -1, which matches none of the statuses 0, 1 and 2 expected
  // below.
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, slurp(out), slurp(err)};
}

TEST(MadeLevels, TheSolverTellsAWinnableLevelAWalledOffOneAndABadFileApart) {
  TempDir scratch;
  const CliRun open = solve_cli("--level '" + fixture("open_field.json") + "'", scratch);
  EXPECT_EQ(open.status, 0) << open.err;
  const auto reports = nlohmann::json::parse(open.out)["levels"];
  ASSERT_EQ(reports.size(), 4u) << "the four display shapes";
  for (const auto& r : reports) EXPECT_GT(r["win_share"].get<double>(), 0.0) << r;

  const CliRun walled = solve_cli("--level '" + fixture("walled_off.json") + "'", scratch);
  EXPECT_EQ(walled.status, 1);
  EXPECT_NE(walled.err.find("walled_off.json: cannot be won"), std::string::npos) << walled.err;
  // A level that cannot be won still gets its reports on standard output, with a win share of 0,
  // next to the message on standard error.
  const auto walled_reports = nlohmann::json::parse(walled.out);
  for (const auto& r : walled_reports["levels"]) EXPECT_EQ(r["win_share"], 0) << r;

  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // solver opens the file.
  std::ofstream(scratch.path() / "bad.json") << R"({"name": "rm_made", "width": 960, "height": 640})";
  const CliRun bad = solve_cli("--level '" + (scratch.path() / "bad.json").string() + "'", scratch);
  EXPECT_EQ(bad.status, 2);
  // The whole of standard error is compared, so further output there would fail the test too.
  EXPECT_EQ(bad.err, (scratch.path() / "bad.json").string() + ": missing the header \"level\"\n");
  const CliRun missing = solve_cli("--level '" + (scratch.path() / "none.json").string() + "'", scratch);
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("none.json: no such file"), std::string::npos) << missing.err;
}

TEST(MadeLevels, OnlyAProvenLevelGetsALinkAndTheLinkCarriesItsProof) {
  TempDir scratch;
  const CliRun walled = solve_cli("--link --level '" + fixture("walled_off.json") + "'", scratch);
  EXPECT_EQ(walled.status, 1);
  EXPECT_EQ(walled.out, "") << "no link for a level that cannot be won";
  EXPECT_NE(walled.err.find("cannot be won, so it is not shared"), std::string::npos) << walled.err;

  const CliRun open = solve_cli("--link --address https://example.org/carom/ --level '" + fixture("open_field.json") + "'",
                             scratch);
  ASSERT_EQ(open.status, 0) << open.err;
  // rfind with position 0 can match only at the very start, so this checks that the output begins
  // with the given address.
  EXPECT_EQ(open.out.rfind("https://example.org/carom/#play=", 0), 0u) << open.out;
  const editor::Read back = editor::read_link(open.out, game_data().kinds);
  ASSERT_TRUE(back.level) << back.error;
  EXPECT_EQ(back.level->name, "Open field");
  ASSERT_EQ(back.level->proof.size(), 4u);
  EXPECT_EQ(back.level->proof[0].display, "720x480");
  EXPECT_GT(back.level->proof[0].win_share, 0);
  EXPECT_GT(back.level->proof[0].widest_run, 0);

  // A file that holds the link is a level too.
  std::ofstream(scratch.path() / "link.txt") << open.out;
  EXPECT_EQ(solve_cli("--level '" + (scratch.path() / "link.txt").string() + "'", scratch).status, 0);
}

}  // namespace
}  // namespace carom::test
