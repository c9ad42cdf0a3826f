// Every key on the screen where it works, through the real binary: each case
// is a script that reaches a screen, gives the keys and dumps the result.
#include <gtest/gtest.h>

#include <functional>

#include "support/run_carom.h"

namespace carom {
namespace {

using nlohmann::json;
using test::run_carom;
// An object rather than a function, so an unqualified find(...) call cannot pull in std::find by
// argument-dependent lookup. The auto also needs first_of to name one function, since an
// overloaded name could not be deduced.
constexpr auto find = test::first_of;
using test::TempDir;

// Level 1, its arrow at (200, 320), pointing right at the pointer.
constexpr const char* kInLevel1 = "wait 3\ngoto rm_level1\nwait 2\nmove 600 320\nwait 1\n";
// Level 1 won with the straight shot: the board is up.
constexpr const char* kOnBoard = "wait 3\ngoto rm_level1\nwait 2\nrelease 600 320\nwait 120\n";

// Each case is a run of the binary by itself, so a case can be added or moved without touching its
// neighbours.
TEST(Keys, EachWorksOnItsScreen) {
  struct Case {
    const char* what;
    std::string script;  // ends with the dump that is checked
    // An ASSERT inside a check leaves only that lambda, and the loop goes on to the next case.
    std::function<void(const json&)> check;
  };
  const Case cases[] = {
      {"Enter plays from the menu", "wait 130\nkey enter tap\nwait 5\ndump\n",
       [](const json& d) { EXPECT_EQ(d["scene"], "rm_LevelSelection"); }},
      {"P pauses", std::string(kInLevel1) + "key p tap\ndump\n",
       [](const json& d) {
         // The flag and the menu are checked separately, as one could change without the other.
         EXPECT_EQ(d["globals"]["pause2"], 1);
         EXPECT_NE(find(d, "pausemenu"), nullptr);
       }},
      {"Space pauses and P resumes", std::string(kInLevel1) + "key space tap\nkey p tap\nwait 3\ndump\n",
       [](const json& d) {
         EXPECT_EQ(d["globals"]["pause2"], 0);
         EXPECT_EQ(find(d, "pausemenu"), nullptr);
         EXPECT_NE(find(d, "touch"), nullptr) << "a launch control again after the resume";
       }},
      {"Escape opens the pause menu and Backspace resumes",
       std::string(kInLevel1) + "key escape tap\ndump\nkey backspace tap\nwait 3\ndump\n",
       [](const json& d) { EXPECT_EQ(d["globals"]["pause2"], 0); }},
      {"R restarts a ball in flight", std::string(kInLevel1) + "release 200 200\nwait 10\nkey r tap\ndump\n",
       [](const json& d) {
         // No wait stands between the key and the dump, so the restart has to show at once: ball
         // gone, arrow back.
         EXPECT_EQ(find(d, "ball"), nullptr);
         EXPECT_NE(find(d, "arrow_ball"), nullptr);
       }},
      {"R restarts from the pause menu", std::string(kInLevel1) + "key p tap\nkey r tap\ndump\n",
       [](const json& d) {
         EXPECT_EQ(d["globals"]["pause2"], 0);
         EXPECT_EQ(find(d, "pausemenu"), nullptr);
       }},
      {"Enter on the board goes to the next level", std::string(kOnBoard) + "key enter tap\nwait 6\ndump\n",
       [](const json& d) { EXPECT_EQ(d["scene"], "rm_level2"); }},
      {"Space on the board goes to the next level", std::string(kOnBoard) + "key space tap\nwait 6\ndump\n",
       [](const json& d) { EXPECT_EQ(d["scene"], "rm_level2"); }},
      {"Right and Left turn the map's pages",
       "wait 3\ngoto rm_LevelSelection\nwait 2\nkey right tap\nwait 48\nkey right tap\nwait 48\nkey left tap\n"
       "wait 48\ndump\n",
       [](const json& d) { EXPECT_EQ(d["view"]["left"], 120 + 960); }},
      {"Up and Down aim a degree, with Shift a tenth; Enter fires",
       std::string(kInLevel1) +
           "key up tap\nkey up tap\nkey up tap\nkey down tap\nkey shift press\nkey down tap\nkey down tap\n"
           "key shift release\nwait 1\nkey enter tap\ndump\n",
       [](const json& d) {
         const json* ball = find(d, "ball");
         ASSERT_NE(ball, nullptr);
         // The pointer is level with the arrow, so aiming starts at 0. Three Ups and a Down give
         // 2, then two Downs with Shift take off 0.1 each, leaving 1.8. The ball must leave at
         // that angle.
         EXPECT_NEAR((*ball)["direction"].get<double>(), 1.8, 1e-9);
         EXPECT_EQ(find(d, "arrow_ball"), nullptr);
       }},
      {"Left and Right aim too, across 0", std::string(kInLevel1) + "key right tap\nkey right tap\nkey left tap\ndump\n",
       [](const json& d) {
         const json* arrow = find(d, "arrow_ball");
         ASSERT_NE(arrow, nullptr);
         // Right lowers the angle and Left raises it: 0, 359, 358, 359. The angle wraps instead of
         // going negative.
         EXPECT_NEAR((*arrow)["angle"].get<double>(), 359, 1e-9);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh data folder for each case, so progress saved by a won level cannot reach the next
    // one.
    TempDir data;
    const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", c.script, data);
    // A failure here or at the next ASSERT ends the whole test, leaving the later cases unrun.
    ASSERT_EQ(r.status, 0) << r.err;
    const auto dumps = r.dumps();
    // Calling back() on an empty list is undefined, so this must come first.
    ASSERT_FALSE(dumps.empty());
    c.check(dumps.back());
  }
}

// Aimed and fired by the keys alone, level 1 is won: the pointer never
// moves from (0, 0), so the arrow starts at about 122 degrees, and a held Up
// key (238 presses, as the key's repeats give them) turns it to 0.
TEST(Keys, ALevelIsPlayableWithoutAPointer) {
  TempDir data;
  std::string script = "wait 3\ngoto rm_level1\nwait 5\n";
  // From (200, 320) to (0, 0) is about 122.005 degrees, and 238 more would come to 0.005 past the
  // full turn. The check for 0 within 1e-9 therefore also requires the key's steps to land on
  // whole degrees.
  for (int i = 0; i < 238; ++i) script += "key up press\n";
  // The first dump catches the arrow before Enter fires it; the second comes after the ball's
  // flight.
  script += "key up release\nwait 1\ndump\nkey enter tap\nwait 150\ndump\n";
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto dumps = r.dumps();
  ASSERT_EQ(dumps.size(), 2u);
  const json* arrow = find(dumps[0], "arrow_ball");
  ASSERT_NE(arrow, nullptr);
  EXPECT_NEAR((*arrow)["angle"].get<double>(), 0, 1e-9);
  const json& d = dumps[1];
  EXPECT_NE(find(d, "LevelCompleteMenu"), nullptr);
  // Winning level 1 must also reach the save, with Level at 2.
  EXPECT_EQ(d["save"]["keys"]["Level"], 2);
}

TEST(Keys, TheRunnerRefusesAnUnknownKeyOrAction) {
  // In turn: an unknown key, a missing action, an unknown action, and neither key nor action.
  for (const char* line : {"key f1 tap", "key enter", "key enter hold", "key"}) {
    TempDir data;
    const auto r = run_carom("--data-dir '" + data.str() + "'", std::string("wait 1\n") + line + "\n", data);
    EXPECT_EQ(r.status, 2) << line;
    EXPECT_NE(r.err.find("script:2: key takes"), std::string::npos) << r.err;
  }
}

}  // namespace
}  // namespace carom
