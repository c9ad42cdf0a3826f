// The sixty real levels, proven by the solver: each can be won and both its
// stars taken on every display shape, the levels grow harder, no two are
// laid out alike, nothing that matters stands where a display cannot show
// it, and the shots the solver wrote in docs/levels.json play the same in
// the real binary through the headless runner.
//
// The solver here tries every whole degree (the benchmark and docs/levels.json
// try every tenth of one) at launch frames 0, 10, ... 110 where anything
// moves, each shot flying for up to 1500 frames.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <tuple>

#include "level/level_game.h"
#include "shell/fitting.h"
#include "support/run_carom.h"
#include "tools/solve/solver.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

using solve::Display;
using solve::LevelReport;

constexpr int kLevels = 60;

const char* const kFrameKinds[] = {"blackbar", "whitebar", "whitebar2", "exitbar", "pausebutton"};

bool frame_kind(const std::string& kind) {
  for (const char* k : kFrameKinds) {
    if (kind == k) return true;
  }
  return false;
}

const SceneData& level_scene_data(int level) {
  for (const SceneData& s : game_data().scenes) {
    if (s.name == "rm_level" + std::to_string(level)) return s;
  }
  throw std::runtime_error("no scene for level " + std::to_string(level));
}

TEST(Levels, EveryLevelIsWonAndEveryStarTakenOnEveryDisplayAndTheCurveFalls) {
  const solve::Solver solver(game_data());
  solve::Options o;
  o.angle_step = 1;
  std::vector<solve::Task> tasks;
  for (int n = 1; n <= kLevels; ++n) {
    for (const Display& d : solve::standard_displays()) tasks.push_back({n, d});
  }
  const auto reports = solver.solve(tasks, o);
  std::map<std::string, std::vector<double>> shares;
  for (const LevelReport& r : reports) {
    SCOPED_TRACE("level " + std::to_string(r.level) + " on " + r.display.name());
    EXPECT_GT(r.wins, 0) << "won";
    EXPECT_TRUE(r.star1()) << "star 1 taken";
    EXPECT_TRUE(r.star2()) << "star 2 taken";
    shares[r.display.name()].push_back(r.win_share());
  }
  std::vector<double> numbers;
  for (int n = 1; n <= kLevels; ++n) numbers.push_back(n);
  for (const auto& [display, s] : shares) {
    SCOPED_TRACE(display);
    ASSERT_EQ(s.size(), static_cast<size_t>(kLevels));
    EXPECT_LE(solve::spearman(numbers, s), -0.6) << "the share of winning shots falls over the levels";
    EXPECT_GE(s[0], 0.25) << "a quarter of all angles win the first level";
  }
}

// A level's layout: everything but the frame, as placed and as seen from
// its arrow (a level moved about whole is the same level).
using Item = std::tuple<std::string, double, double, double, double, double, std::string>;

std::vector<Item> layout(const SceneData& s, bool from_arrow) {
  double ax = 0, ay = 0;
  for (const Placement& p : s.instances) {
    if (p.kind->name == "arrow_ball" && from_arrow) ax = p.x, ay = p.y;
  }
  std::vector<Item> items;
  for (const Placement& p : s.instances) {
    if (frame_kind(p.kind->name)) continue;
    items.emplace_back(p.kind->name, p.x - ax, p.y - ay, p.angle, p.xscale, p.yscale, p.role);
  }
  std::sort(items.begin(), items.end());
  return items;
}

TEST(Levels, NoTwoLevelsShareALayout) {
  for (bool from_arrow : {false, true}) {
    std::map<std::vector<Item>, int> seen;
    for (int n = 1; n <= kLevels; ++n) {
      const auto [it, fresh] = seen.emplace(layout(level_scene_data(n), from_arrow), n);
      EXPECT_TRUE(fresh) << "level " << n << " is laid out as level " << it->second
                         << (from_arrow ? ", moved" : "");
    }
  }
}

TEST(Levels, EveryKindOfBrickAndHazardIsPlayed) {
  std::map<std::string, int> levels_with;
  for (int n = 1; n <= kLevels; ++n) {
    std::set<std::string> kinds;
    for (const Placement& p : level_scene_data(n).instances) kinds.insert(p.kind->name);
    for (const auto& k : kinds) ++levels_with[k];
  }
  for (const char* kind : {"bounce_brick", "kill_brick", "heli", "circle", "skull_jaw", "static_hazard", "magic"}) {
    EXPECT_GT(levels_with[kind], 0) << kind;
  }
}

// On every display shape each placed thing overlaps the view, and the stars
// and the arrow stand wholly inside the field the 3:2 view frames.
TEST(Levels, NothingThatMattersStandsBeyondTheView) {
  for (const Display& d : solve::standard_displays()) {
    const View v = fit_view(d.width, d.height);
    for (int n = 1; n <= kLevels; ++n) {
      SCOPED_TRACE("level " + std::to_string(n) + " on " + d.name());
      LevelGame g({.os = OsFamily::IOS, .display_width = d.width, .display_height = d.height});
      g.enter("rm_level" + std::to_string(n));
      for (const auto& p : g.w().instances()) {
        const Instance& in = *p;
        if (frame_kind(in.kind()) || in.kind() == "touch") continue;
        double l = in.x(), t = in.y(), r = in.x(), b = in.y();  // magic has no contact shape: its place
        if (!in.shape().empty()) in.shape().bounds(l, t, r, b);
        EXPECT_TRUE(r > v.left && l < v.left + v.width && b > v.top && t < v.top + v.height) << in.kind();
        if (in.kind() == "collection1" || in.kind() == "collection2" || in.kind() == "arrow_ball") {
          EXPECT_TRUE(l >= 144 && r <= 816 && t >= 104 && b <= 536) << in.kind() << " at " << in.x() << ", " << in.y();
        }
      }
    }
  }
}

// The arrow stands clear of the pause button (a release over it pauses
// instead of launching), and a ball launched from it starts clear of
// everything it bounces off or dies on.
TEST(Levels, TheArrowStandsClear) {
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelGame g;
    g.enter("rm_level" + std::to_string(n));
    const Instance& arrow = g.the("arrow_ball");
    EXPECT_FALSE(g.w().overlaps_kind(arrow, kinds::pausebutton));
    Instance* ball = g.w().create(kinds::ball, arrow.x() + 12, arrow.y());
    for (const char* kind : {"whitebar", "whitebar2", "blackbar", "exitbar", "bounce_brick", "kill_brick", "heli",
                             "circle", "skull_jaw", "static_hazard"}) {
      EXPECT_FALSE(g.w().overlaps_kind(*ball, g.kind_named(kind))) << kind;
    }
  }
}

// Past the first level, the shot the arrow points at when the level opens
// (straight right, fired at once or in the first half second) loses: a
// player has to find the way, not just tap.
TEST(Levels, TheStartingShotLosesPastTheFirstLevel) {
  const solve::Solver solver(game_data());
  for (const Display& d : solve::standard_displays()) {
    for (int n = 2; n <= kLevels; ++n) {
      const int last = solver.level_moves(n, d) ? 30 : 0;
      for (int frame = 0; frame <= last; ++frame) {
        const auto r = solver.play(n, d, {0.0, frame}, 1500);
        EXPECT_NE(r.outcome, solve::Outcome::win) << "level " << n << " on " << d.name() << " is won by the starting shot at frame " << frame;
        if (r.outcome == solve::Outcome::win) break;
      }
    }
  }
}

// Nothing that kills stands on the arrow or on the point the ball starts
// from, at any moment a player may shoot in the level's first two seconds.
TEST(Levels, NothingDeadlyCoversTheLaunchPoint) {
  const char* const deadly[] = {"kill_brick", "heli", "circle", "skull_jaw", "static_hazard"};
  for (int n = 1; n <= kLevels; ++n) {
    SCOPED_TRACE("level " + std::to_string(n));
    LevelGame g;
    g.enter("rm_level" + std::to_string(n));
    for (int frame = 0; frame < 120; ++frame) {
      const Instance& arrow = g.the("arrow_ball");
      Instance* probe = g.w().create(kinds::ball, arrow.x() + 12, arrow.y());
      for (const char* kind : deadly) {
        const KindId k = g.kind_named(kind);
        EXPECT_FALSE(g.w().overlaps_kind(arrow, k)) << kind << " covers the arrow at frame " << frame;
        EXPECT_FALSE(g.w().overlaps_kind(*probe, k)) << kind << " covers the launch point at frame " << frame;
      }
      g.w().destroy(*probe);
      if (::testing::Test::HasFailure()) return;
      g.step();
    }
  }
}

// Nor does anything kill a ball in its first tenth of a second, whichever
// way it is shot at the moments the solver tries.
TEST(Levels, NoShotDiesAtTheLaunch) {
  const solve::Solver solver(game_data());
  const Display d = solve::standard_displays().front();
  for (int n = 1; n <= kLevels; ++n) {
    const int frames = solver.level_moves(n, d) ? 120 : 1;
    for (int frame = 0; frame < frames; frame += 10) {
      for (int a = 0; a < 360; a += 5) {
        const auto r = solver.play(n, d, {static_cast<double>(a), frame}, 6);
        EXPECT_NE(r.outcome, solve::Outcome::death) << "level " << n << ": a shot at " << a << "° @" << frame
                                                    << " dies after " << r.frames << " frames";
      }
    }
  }
}

// The shots of docs/levels.json, played by the real binary through the
// headless runner: the winning shot shows the level-complete board after
// its fastest-win frames, and each star shot saves its star. One run a
// display shape and kind of shot, every level in turn.
TEST(Levels, TheSolversShotsPlayAlikeInTheRealBinary) {
  std::ifstream in(std::string(CAROM_TEST_FIXTURES) + "/../docs/levels.json");
  ASSERT_TRUE(in) << "docs/levels.json: run carom-solve --all";
  const auto docs = nlohmann::json::parse(in);
  std::map<std::string, std::vector<nlohmann::json>> by_display;
  for (const auto& e : docs["levels"]) by_display[e["display"]].push_back(e);
  ASSERT_EQ(by_display.size(), 4u);
  for (const auto& [display, entries] : by_display) {
    ASSERT_EQ(entries.size(), static_cast<size_t>(kLevels)) << display;
    for (const char* shot : {"win", "star1_shot", "star2_shot"}) {
      SCOPED_TRACE(display + " " + shot);
      std::ostringstream script;
      script << "wait 3\n";
      for (const auto& e : entries) {
        ASSERT_FALSE(e[shot].is_null()) << "level " << e["level"];
        const int level = e["level"];
        double ax = 0, ay = 0;
        for (const Placement& p : level_scene_data(level).instances) {
          if (p.kind->name == "arrow_ball") ax = p.x, ay = p.y;
        }
        const double a = static_cast<double>(e[shot]["angle"]) * kPi / 180;
        script << "goto rm_level" << level << "\nwait 1\n";
        if (int f = e[shot]["frame"]; f > 0) script << "wait " << f << "\n";
        script.precision(17);
        script << "release " << ax + 10000 * std::cos(a) << " " << ay - 10000 * std::sin(a) << "\n";
        script << "wait " << (std::string(shot) == "win" ? static_cast<int>(e["fastest_win"]) : 1500) << "\ndump\n";
      }
      test::TempDir data;
      const auto run = test::run_carom("--os ios --display " + display + " --data-dir '" + data.path().string() + "'",
                                       script.str(), data);
      ASSERT_EQ(run.status, 0) << run.err;
      const auto dumps = run.dumps();
      ASSERT_EQ(dumps.size(), entries.size());
      for (size_t i = 0; i < entries.size(); ++i) {
        const int level = entries[i]["level"];
        const auto& dump = dumps[i];
        EXPECT_EQ(dump["scene"], "rm_level" + std::to_string(level));
        if (std::string(shot) == "win") {
          bool board = false;
          for (const auto& inst : dump["instances"]) board = board || inst["kind"] == "LevelCompleteMenu";
          EXPECT_TRUE(board) << "level " << level << " won";
        } else {
          const std::string key = "Level" + std::to_string(level) + (std::string(shot) == "star1_shot" ? "1" : "2");
          EXPECT_EQ(dump["save"]["keys"].value(key, 0), 1) << "level " << level << " " << key;
        }
      }
    }
  }
}

}  // namespace
}  // namespace carom::testing
