// The solver on small fixture levels: what a shot does, what a sweep reports,
// that the report does not hang on the thread count, the JSON other tools
// read, and the rank correlation of the curve test.
#include <gtest/gtest.h>

#include <cmath>

#include "level/kinds.h"
#include "level/level_game.h"
#include "progress/progress.h"
#include "shell/fitting.h"
#include "shell/scenes.h"
#include "tools/solve/report.h"
#include "tools/solve/solver.h"

namespace carom::testing {
namespace {

using solve::Display;
using solve::Options;
using solve::Outcome;
using solve::Shot;
using solve::Solver;

const Display k32{720, 480};

// Level 1 as a fixture: the frame, the arrow at (200, 320), a star on the
// straight line, another high straight above the arrow, and a kill brick low on
// the right. `extra` adds to it.
std::unique_ptr<GameData> fixture_level(SceneFixture& f, std::vector<Placed> extra = {}) {
  std::vector<Placed> in = level_frame();
  in.push_back({"collection1", 480, 320});
  in.push_back({"collection2", 212, 130});
  in.push_back({"kill_brick", 600, 480});
  in.insert(in.end(), extra.begin(), extra.end());
  f.write("rm_level1", in);
  return GameData::load(asset_dir(), f.dir());
}

double toward(double dx, double dy) { return std::atan2(-dy, dx) * 180 / kPi; }

TEST(Solver, PlaysEachShotInTheRealGame) {
  SceneFixture f;
  const auto data = fixture_level(f);
  const Solver solver(*data);

  // Straight right: from x 212 the ball touches the exit bar's face (x 816)
  // once its centre passes 805, in the 85th frame, taking star 1 on the way.
  auto r = solver.play(1, k32, {0, 0}, 1500);
  EXPECT_EQ(r.outcome, Outcome::win);
  EXPECT_EQ(r.frames, 85);
  EXPECT_TRUE(r.star1);
  EXPECT_FALSE(r.star2);

  // Into the kill brick: death.
  r = solver.play(1, k32, {toward(600 - 212, 480 - 320), 0}, 1500);
  EXPECT_EQ(r.outcome, Outcome::death);
  EXPECT_LT(r.frames, 60);

  // Straight up: star 2, then up and down between the bars until the bound;
  // a star counts whatever the shot comes to.
  r = solver.play(1, k32, {90, 0}, 300);
  EXPECT_EQ(r.outcome, Outcome::timeout);
  EXPECT_EQ(r.frames, 300);
  EXPECT_TRUE(r.star2);
  EXPECT_EQ(r.simulated, 300);

  // Launched later, the shot starts later: the frames before it are stepped too.
  r = solver.play(1, k32, {0, 40}, 1500);
  EXPECT_EQ(r.frames, 85);
  EXPECT_EQ(r.simulated, 125);
}

TEST(Solver, TheExitMovesWithTheDisplay) {
  SceneFixture f;
  const auto data = fixture_level(f);
  const Solver solver(*data);
  // At 2:1 the exit bar stands at the view's right edge, x 960: 120 further.
  const auto r = solver.play(1, {2000, 1000}, {0, 0}, 1500);
  EXPECT_EQ(r.outcome, Outcome::win);
  EXPECT_EQ(r.frames, 102);
}

TEST(Solver, SweepsLaunchFramesOnlyWhereSomethingMoves) {
  Options o;
  o.angle_step = 10;
  o.frame_step = 20;
  o.frame_span = 60;
  {
    SceneFixture f;
    const auto data = fixture_level(f);
    const Solver solver(*data);
    const auto rep = solver.solve(1, k32, o);
    EXPECT_FALSE(rep.moving);
    EXPECT_EQ(rep.shots, 36);
    EXPECT_EQ(rep.wins + rep.deaths + rep.timeouts, rep.shots);
    EXPECT_EQ(rep.fastest_win, 85);
    ASSERT_TRUE(rep.win);
    EXPECT_EQ(rep.win->angle, 0);
    ASSERT_TRUE(rep.star1_shot);
    EXPECT_EQ(rep.star1_shot->angle, 0) << "the first shot in the sweep that takes it";
    ASSERT_TRUE(rep.star2_shot);
    EXPECT_EQ(rep.star2_shot->angle, 90);
  }
  {
    SceneFixture f;
    const auto data = fixture_level(f, {{"circle", 480, 480}});
    const Solver solver(*data);
    const auto rep = solver.solve(1, k32, o);
    EXPECT_TRUE(rep.moving) << "the circle turns";
    EXPECT_EQ(rep.shots, 36 * 3) << "launched at frames 0, 20 and 40";
  }
}

// The report's widest run is the widest of the runs each launch frame's
// sweep of every angle shows, in degrees.
TEST(Solver, TheWidestRunIsTheWidestOfAnyLaunchFrame) {
  const Options o{.angle_step = 1, .frame_step = 20, .frame_span = 60};
  SceneFixture f;
  const auto data = fixture_level(f, {{"circle", 480, 320}});
  const Solver solver(*data);
  const auto rep = solver.solve(1, k32, o);
  ASSERT_TRUE(rep.moving);
  double widest = 0;
  int at = -1;
  for (int frame = 0; frame < o.frame_span; frame += o.frame_step) {
    const double run = static_cast<double>(solve::widest_win_run(solver.sweep(1, k32, frame, o)).second);
    if (run > widest) widest = run, at = frame;
  }
  EXPECT_GT(widest, 0);
  EXPECT_EQ(rep.widest_run, widest);
  EXPECT_EQ(rep.widest_run_frame, at);
}

TEST(Solver, ReportsDoNotDependOnTheThreads) {
  SceneFixture f;
  const auto data = fixture_level(f, {{"skull_jaw", 480, 427}, {"bounce_brick", 400, 200}});
  const Solver solver(*data);
  Options o;
  o.angle_step = 3;
  o.frame_step = 15;
  o.frame_span = 45;
  std::vector<solve::Task> tasks = {{1, k32}, {1, {1024, 768}}};
  o.threads = 1;
  const auto one = solver.solve(tasks, o);
  o.threads = 3;
  const auto three = solver.solve(tasks, o);
  EXPECT_EQ(solve::reports_json(one).dump(), solve::reports_json(three).dump());
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(one[0].simulated, three[0].simulated);
  EXPECT_EQ(one[1].display, (Display{1024, 768}));
}

// A shot played the long way, as a player's game plays it: the level entered
// as the solver enters it, the launch frames stepped, the release, then frame
// by frame (every scene change made) until the completion menu shows or the
// ball is gone, and the stars read from the save at the end.
solve::ShotResult played_afresh(const GameData& data, int level, const Display& d, const Shot& s, int max_flight) {
  HeadlessOptions ho;
  ho.os = OsFamily::IOS;
  ho.display_width = d.width;
  ho.display_height = d.height;
  ho.record_texts = false;
  HeadlessGame game(data, ho);
  World& w = game.world();
  fit_every_scene(w, d.width, d.height);
  w.start(w.scene_position(level_scene(level)));
  game.step(s.frame);
  const Instance* arrow = w.first(kinds::arrow_ball);
  const double a = deg_to_rad(s.angle);
  w.push_pointer(PointerAction::release, arrow->x() + 10000 * std::cos(a), arrow->y() - 10000 * std::sin(a));
  solve::ShotResult r;
  for (int f = 1; f <= max_flight; ++f) {
    game.step();
    r.frames = f;
    if (w.first(kinds::LevelCompleteMenu)) {
      r.outcome = Outcome::win;
      break;
    }
    if (!w.first(kinds::ball)) {
      r.outcome = Outcome::death;
      break;
    }
  }
  IniStore& ini = game.ini();
  ini.open(progress::kFile);
  r.star1 = ini.read(progress::kSection, progress::collectible_key(level, 1), 0) == 1;
  r.star2 = ini.read(progress::kSection, progress::collectible_key(level, 2), 0) == 1;
  ini.close();
  return r;
}

// Shots of one launch frame fly from copies of the level run to that frame
// (each made in the storage of the shot before it), and a shot ends with the
// frame that ends the level's scene, without entering it again: each comes
// out as the same shot played the long way.
TEST(Solver, ShotsFromOneLaunchFrameAreThoseOfTheLevelPlayedAfresh) {
  SceneFixture f;
  // The jaw kills as it swings, the bounce brick turns shots back towards the
  // stars and the kill brick, the exit wins.
  const auto data = fixture_level(f, {{"skull_jaw", 480, 427}, {"bounce_brick", 400, 200}});
  const Solver solver(*data);
  Options o;
  o.angle_step = 6;
  o.frame_step = 20;
  o.frame_span = 60;
  o.threads = 2;
  const auto report = solver.solve(1, k32, o);
  ASSERT_TRUE(report.moving);
  long wins = 0, deaths = 0, star1 = 0, star2 = 0, star_and_death = 0;
  int fastest = -1;
  for (int frame = 0; frame < o.frame_span; frame += o.frame_step) {
    const auto swept = solver.sweep(1, k32, frame, o);
    for (size_t i = 0; i < swept.size(); ++i) {
      const Shot s{static_cast<double>(i) * o.angle_step, frame};
      const auto r = played_afresh(*data, 1, k32, s, o.max_flight);
      SCOPED_TRACE(::testing::Message() << s.angle << " degrees at frame " << frame);
      EXPECT_EQ(swept[i].outcome, r.outcome);
      EXPECT_EQ(swept[i].frames, r.frames);
      EXPECT_EQ(swept[i].star1, r.star1);
      EXPECT_EQ(swept[i].star2, r.star2);
      const auto one = solver.play(1, k32, s, o.max_flight);
      EXPECT_EQ(one.outcome, r.outcome);
      EXPECT_EQ(one.frames, r.frames);
      wins += r.outcome == Outcome::win;
      deaths += r.outcome == Outcome::death;
      star1 += r.star1;
      star2 += r.star2;
      star_and_death += r.outcome == Outcome::death && (r.star1 || r.star2);
      if (r.outcome == Outcome::win && (fastest < 0 || r.frames < fastest)) fastest = r.frames;
    }
  }
  EXPECT_EQ(report.wins, wins);
  EXPECT_EQ(report.deaths, deaths);
  EXPECT_EQ(report.star1_shots, star1);
  EXPECT_EQ(report.star2_shots, star2);
  EXPECT_EQ(report.fastest_win, fastest);
  EXPECT_GT(wins, 0);
  EXPECT_GT(deaths, 0);
  EXPECT_GT(star_and_death, 0) << "a star taken before the ball dies stays taken";
}

// A shot that goes round and round (straight up through the high star, then
// up and down between the bars while the other star turns on out of its
// way) ends where its world first comes back to a frame already flown, with
// what running it to the bound gives; every other shot is as it was.
TEST(Solver, AShotThatRepeatsItselfEndsAsTheBoundWouldEndIt) {
  SceneFixture f;
  const auto data = fixture_level(f);
  const Solver solver(*data);
  Options o;
  o.angle_step = 1;
  o.threads = 2;
  const auto swept = solver.sweep(1, k32, 0, o);
  long shortened = 0;
  for (size_t i = 0; i < swept.size(); ++i) {
    const Shot s{static_cast<double>(i), 0};
    const auto r = played_afresh(*data, 1, k32, s, o.max_flight);
    SCOPED_TRACE(::testing::Message() << s.angle << " degrees");
    EXPECT_EQ(swept[i].outcome, r.outcome);
    EXPECT_EQ(swept[i].frames, r.frames);
    EXPECT_EQ(swept[i].star1, r.star1);
    EXPECT_EQ(swept[i].star2, r.star2);
    shortened += swept[i].simulated < swept[i].frames;
  }
  const auto& up = swept[90];
  EXPECT_EQ(up.outcome, Outcome::timeout);
  EXPECT_EQ(up.frames, o.max_flight);
  EXPECT_TRUE(up.star2) << "the star it took on its first way up";
  EXPECT_LT(up.simulated, o.max_flight / 2) << "it goes round in about a hundred frames";
  EXPECT_GT(shortened, 0);
}

TEST(Solver, JsonHasTheShapeOtherToolsRead) {
  solve::LevelReport a;
  a.level = 12;
  a.display = k32;
  a.shots = 3600;
  a.wins = 648;
  a.fastest_win = 143;
  a.win = Shot{31.4, 0};
  a.star1_shot = Shot{12.0, 40};
  a.widest_run = 2.5;
  a.widest_run_frame = 30;
  solve::LevelReport b;  // nothing won, nothing taken
  b.level = 13;
  b.display = {2000, 1000};
  b.shots = 10;
  const auto j = solve::reports_json({a, b});
  ASSERT_EQ(j["levels"].size(), 2u);
  const auto& e = j["levels"][0];
  std::vector<std::string> keys;
  for (auto it = e.begin(); it != e.end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"level", "display", "win_share", "star1", "star2", "fastest_win", "win",
                                             "star1_shot", "star2_shot", "widest_run", "widest_run_frame"}));
  EXPECT_EQ(e["level"], 12);
  EXPECT_EQ(e["display"], "720x480");
  EXPECT_EQ(e["win_share"].dump(), "0.18");
  EXPECT_EQ(e["star1"], true);
  EXPECT_EQ(e["star2"], false);
  EXPECT_EQ(e["fastest_win"], 143);
  EXPECT_EQ(e["win"]["angle"], 31.4);
  EXPECT_EQ(e["win"]["frame"], 0);
  EXPECT_EQ(e["star1_shot"]["frame"], 40);
  EXPECT_TRUE(e["star2_shot"].is_null());
  EXPECT_EQ(e["widest_run"], 2.5);
  EXPECT_EQ(e["widest_run_frame"], 30);
  const auto& n = j["levels"][1];
  EXPECT_EQ(n["display"], "2000x1000");
  EXPECT_EQ(n["win_share"], 0);
  EXPECT_TRUE(n["fastest_win"].is_null());
  EXPECT_TRUE(n["win"].is_null());
}

TEST(Solver, SpearmanRanksWithTies) {
  EXPECT_DOUBLE_EQ(solve::spearman({1, 2, 3, 4}, {10, 20, 30, 40}), 1);
  EXPECT_DOUBLE_EQ(solve::spearman({1, 2, 3, 4}, {0.9, 0.5, 0.2, 0.1}), -1);
  // Ties share their mean rank: ranks (1, 2, 3.5, 3.5) against (1, 2, 3, 4).
  EXPECT_NEAR(solve::spearman({1, 2, 3, 4}, {5, 6, 7, 7}), 0.9486833, 1e-6);
  EXPECT_EQ(solve::spearman({1, 2, 3}, {4, 4, 4}), 0) << "no spread, no correlation";
}

}  // namespace
}  // namespace carom::testing
