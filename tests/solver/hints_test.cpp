// The shipped hints: every one wins on the display shape it was made for, the
// game's proof finds a winning shot for every level on an odd display, and
// the hint file and the export say clearly what they hold.
#include <gtest/gtest.h>

#include <fstream>

#include "game/hints.h"
#include "level/level_game.h"
#include "shell/fitting.h"
#include "tools/solve/hints.h"

namespace carom::testing {
namespace {

// As the solver proves a level: a phone without adverts, which sees the display's own shape.
ProofSetting phone(int w, int h) { return {OsFamily::IOS, w, h}; }

TEST(Hints, EveryShippedHintWinsOnItsDisplayShape) {
  const GameData& data = game_data();
  ASSERT_FALSE(data.hints.empty()) << "assets/hints.json is missing";
  std::vector<std::pair<int, int>> shapes;
  for (const solve::Display& d : solve::standard_displays()) shapes.push_back({d.width, d.height});
  int count = 0;
  for (int level = 1; level <= kLevels; ++level) {
    for (const auto& [w, h] : shapes) {
      SCOPED_TRACE("level " + std::to_string(level) + " on " + std::to_string(w) + "x" + std::to_string(h));
      const ShippedHint* hint = nullptr;
      for (const ShippedHint& s : data.hints) {
        if (s.level == level && s.width == w && s.height == h) hint = &s;
      }
      ASSERT_NE(hint, nullptr) << "no hint shipped";
      EXPECT_TRUE(shot_wins(data, phone(w, h), level, fit_view(w, h), hint->shot));
      ++count;
    }
  }
  EXPECT_EQ(static_cast<size_t>(count), data.hints.size()) << "a hint for a display that is not one of the four";
}

// 2340 x 1080 is none of the four shapes: the proof replays the nearest
// shape's hint there and searches round it where it fails.
TEST(Hints, TheProofFindsAWinningShotForEveryLevelOnAnOddDisplay) {
  const GameData& data = game_data();
  const View view = fit_view(2340, 1080);
  HintProver prover(data, phone(2340, 1080), false);
  for (int level = 1; level <= kLevels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    prover.request(level, view);
    ASSERT_EQ(prover.state(level), HintService::State::proven);
    EXPECT_TRUE(shot_wins(data, phone(2340, 1080), level, view, prover.shot(level)));
  }
}

TEST(Hints, ALosingShotDoesNotWinTheCopy) {
  // Level 2's shot at 330 degrees dies at a hazard.
  EXPECT_FALSE(shot_wins(game_data(), phone(720, 480), 2, fit_view(720, 480), {330, 0}));
}

TEST(Hints, CandidatesStartWithTheNearestShapeThenSpreadByTenths) {
  const std::vector<ShippedHint> hints = {
      {7, 720, 480, {10, 0}}, {7, 1920, 1080, {20, 30}}, {7, 1024, 768, {10, 0}}, {8, 720, 480, {99, 0}}};
  const auto c = hint_candidates(hints, 7, 2340, 1080, 0.2);
  // 2340 x 1080 is nearest to 16:9; the 4:3 shot is the 3:2 one again.
  ASSERT_EQ(c.size(), 2u + 4u + 4u);
  EXPECT_DOUBLE_EQ(c[0].angle, 20);
  EXPECT_EQ(c[0].frame, 30);
  EXPECT_DOUBLE_EQ(c[1].angle, 10);
  EXPECT_DOUBLE_EQ(c[2].angle, 20.1);
  EXPECT_DOUBLE_EQ(c[3].angle, 19.9);
  EXPECT_TRUE(hint_candidates(hints, 9, 720, 480).empty()) << "no hint shipped, nothing to prove";
  // Round 0: 359.9 rather than -0.1.
  const auto round = hint_candidates({{1, 720, 480, {0, 0}}}, 1, 720, 480, 0.1);
  ASSERT_EQ(round.size(), 3u);
  EXPECT_DOUBLE_EQ(round[2].angle, 359.9);
}

TEST(Hints, AMalformedFileIsRefusedWithItsFault) {
  struct Case {
    const char* text;
    const char* fault;
  };
  const Case cases[] = {
      {"[]", "no \"hints\" list"},
      {R"({"hints": [{"level": 1, "width": 720, "height": 480, "angle": 0}]})", "hint 0: \"frame\""},
      {R"({"hints": [{"level": 61, "width": 720, "height": 480, "angle": 0, "frame": 0}]})", "no level 61"},
      {R"({"hints": [{"level": 1, "width": 0, "height": 480, "angle": 0, "frame": 0}]})", "no size"},
      {R"({"hints": [{"level": 1, "width": 720, "height": 480, "angle": "up", "frame": 0}]})", "\"angle\""},
      {R"({"hints": )", "hints.json"},
  };
  TempDir dir;
  for (const Case& c : cases) {
    const std::string file = (dir.path() / "hints.json").string();
    std::ofstream(file) << c.text;
    try {
      load_hints(file);
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find(c.fault), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
    }
  }
}

TEST(Hints, TheExportTakesTheMiddleOfTheWidestRunOfWinsRoundTheCircle) {
  auto results = [](const std::string& marks) {
    std::vector<solve::ShotResult> v;
    for (char m : marks) v.push_back({m == 'W' ? solve::Outcome::win : solve::Outcome::death});
    return v;
  };
  struct Case {
    const char* marks;
    size_t start, length;
  };
  const Case cases[] = {
      {"..WW.WWW..", 5, 3},
      {"WW..W...WW", 8, 4},  // wraps round 360
      {"..........", 0, 0},
      {"WWWW", 0, 4},
  };
  for (const Case& c : cases) {
    const auto [start, length] = solve::widest_win_run(results(c.marks));
    EXPECT_EQ(start, c.start) << c.marks;
    EXPECT_EQ(length, c.length) << c.marks;
  }
}

}  // namespace
}  // namespace carom::testing
