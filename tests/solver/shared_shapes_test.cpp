// Display shapes whose games of a level are alike play each shot once: the
// proof that finds them alike (and refuses what a shot could tell apart), and
// the reports, which stay those of playing every shot on every shape.
#include <gtest/gtest.h>

#include "level/kinds.h"
#include "level/level_game.h"
#include "shell/fitting.h"
#include "shell/scenes.h"
#include "tools/solve/report.h"
#include "tools/solve/solver.h"

namespace carom::testing {
namespace {

using solve::Display;
using solve::LevelReport;
using solve::Options;
using solve::Solver;

const Display k32{720, 480}, k43{1024, 768}, k169{1920, 1080}, k21{2000, 1000};

// A level entered on a display as the solver enters it.
std::unique_ptr<HeadlessGame> entered(const GameData& data, int level, const Display& d) {
  HeadlessOptions o;
  o.os = OsFamily::IOS;
  o.display_width = d.width;
  o.display_height = d.height;
  o.record_texts = false;
  auto game = std::make_unique<HeadlessGame>(data, o);
  fit_every_scene(game->world(), d.width, d.height);
  game->world().start(game->world().scene_position(level_scene(level)));
  return game;
}

Instance* first_of(World& w, KindId kind) { return w.first(kind); }

TEST(SharedShapes, TheProofFindsTheGamesThatDifferOnlyWhereTheViewsEdgesAre) {
  const GameData& data = game_data();
  const Solver solver(data);
  std::vector<int> moving_frames;
  for (int f = 0; f < 120; f += 10) moving_frames.push_back(f);
  struct Case {
    int level;
    Display a, b;
    std::vector<int> frames;
    bool alike;
  } const cases[] = {
      // 3:2 and 4:3 share the view's left and width: only the top and bottom
      // bars (and the level's number) stand elsewhere.
      {6, k32, k43, {0}, true},
      {33, k32, k43, {0}, true},
      {9, k32, k43, moving_frames, true},  // its bricks swing the same way at every launch frame
      {57, k32, k43, {0}, true},           // its shots off the bars are refused one by one
      {1, k32, k43, {0}, false},           // the first shot's lesson cannot tell its own state
      // A wider view moves the exit bar and the hazards' swing.
      {6, k32, k169, {0}, false},
      {1, k169, k21, {0}, false},
      {9, k43, k21, moving_frames, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(solver.shapes_alike(c.level, c.a, c.b, c.frames), c.alike)
        << "level " << c.level << " " << c.a.name() << " and " << c.b.name();
  }
}

TEST(SharedShapes, AnythingButAFittedBarStandingElsewhereIsRefused) {
  const GameData& data = game_data();
  auto a = entered(data, 6, k32);
  auto b = entered(data, 6, k32);
  ASSERT_TRUE(Solver::compare_shapes(*a, *b));
  EXPECT_TRUE(Solver::compare_shapes(*a, *b)->moved.empty());

  // The top bar lower: alike, its shape in both places watched for the ball.
  first_of(b->world(), kinds::whitebar)->move_by(0, 7);
  const auto bar = Solver::compare_shapes(*a, *b);
  ASSERT_TRUE(bar);
  ASSERT_EQ(bar->moved.size(), 2u);
  EXPECT_EQ(bar->moved[1].box.top - bar->moved[0].box.top, 7);
  ASSERT_EQ(bar->touching.size(), 1u);
  EXPECT_EQ(bar->touching[0]->id(), kinds::ball);

  // A star a pixel to the side, a random number drawn, a flag set: refused.
  const auto refused = [&](auto change) {
    auto c = entered(data, 6, k32);
    change(c->world());
    return !Solver::compare_shapes(*a, *c);
  };
  EXPECT_TRUE(refused([](World& w) { first_of(w, kinds::collection1)->move_by(1, 0); }));
  EXPECT_TRUE(refused([](World& w) { w.random_range(0, 1); }));
  EXPECT_TRUE(refused([](World& w) { w.flags.level_frozen = true; }));
  EXPECT_TRUE(refused([](World& w) { first_of(w, kinds::bounce_brick)->move_by(0, 1); }));
  // The view wider, as on a wider display.
  EXPECT_TRUE(refused([](World& w) { w.view().width += 2; }));
}

// Reports of the tasks played on their own and with the alike shapes sharing
// their shots, at every whole degree.
struct BothWays {
  std::vector<LevelReport> own, shared;
};
BothWays solve_both_ways(const Solver& solver, const std::vector<solve::Task>& tasks) {
  Options o;
  o.angle_step = 1;
  o.threads = 4;
  BothWays out;
  out.own = solver.solve(tasks, o);
  o.share_shapes = true;
  out.shared = solver.solve(tasks, o);
  return out;
}

long shared_shots(const std::vector<LevelReport>& reports) {
  long n = 0;
  for (const LevelReport& r : reports) n += r.shared;
  return n;
}

TEST(SharedShapes, TheReportsAreThoseOfEveryShotPlayedOnEveryShape) {
  const GameData& data = game_data();
  const Solver solver(data);
  std::vector<solve::Task> tasks;
  for (int level : {57, 6, 9, 33, 1}) {
    for (const Display& d : {k32, k43, k169}) tasks.push_back({level, d});
  }
  const BothWays r = solve_both_ways(solver, tasks);
  Options o;
  o.angle_step = 1;
  EXPECT_EQ(solve::reports_json(r.shared), solve::reports_json(r.own));
  EXPECT_EQ(solve::reports_markdown(r.shared, o), solve::reports_markdown(r.own, o));
  // Level 57's bars are walls of its own: its shapes differ, and only the
  // shots that keep off them are shared.
  EXPECT_NE(solve::reports_markdown({r.own[0]}, o), solve::reports_markdown({r.own[1]}, o));
  EXPECT_GT(r.shared[1].shared, 0);
  EXPECT_LT(r.shared[1].shared, r.shared[1].shots);
  EXPECT_EQ(r.shared[0].shared, 0);  // the shape that plays them
  EXPECT_EQ(r.shared[2].shared, 0);  // 16:9 is alike to neither
  EXPECT_EQ(r.shared[13].shared, 0);  // level 1, refused
  EXPECT_EQ(shared_shots(r.own), 0);
}

// A fixture level walled in by bounce bricks: where the walls keep the ball
// clear of the bars, every shot is shared; where the top wall sits at the
// 3:2 view's edge, on the top bar, the shots that bounce off it are played
// on both shapes. Either way the figures are those of both played.
TEST(SharedShapes, AShotThatComesNearWhereTheBarsStandIsPlayedOnBoth) {
  struct Case {
    const char* name;
    double top_wall_y, top_wall_yscale;
    bool all_shared;
  } const cases[] = {
      {"walls clear of the bars", 150, 1, true},
      {"the top wall on the 3:2 top bar", 92, 0.5, false},
  };
  for (const Case& c : cases) {
    SceneFixture f;
    std::vector<Placed> in = level_frame(200, 320);
    in.push_back({"bounce_brick", 480, c.top_wall_y, "", 14, c.top_wall_yscale});
    in.push_back({"bounce_brick", 480, 490, "", 14, 1});
    in.push_back({"collection1", 480, 320});
    in.push_back({"collection2", 600, 250});
    in.push_back({"kill_brick", 600, 400});
    f.write("rm_level2", in);
    const auto data = GameData::load(asset_dir(), f.dir());
    const Solver solver(*data);
    const BothWays r = solve_both_ways(solver, {{2, k32}, {2, k43}});
    Options o;
    o.angle_step = 1;
    EXPECT_EQ(solve::reports_markdown(r.shared, o), solve::reports_markdown(r.own, o)) << c.name;
    EXPECT_EQ(r.shared[1].shared == r.shared[1].shots, c.all_shared) << c.name << ": " << r.shared[1].shared;
    EXPECT_GT(r.shared[1].shared, 0) << c.name;
  }
}

}  // namespace
}  // namespace carom::testing
