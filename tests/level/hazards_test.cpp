// The hazards: kill bricks swinging between their bounds, the level-45 run and
// wrap, the paths and the level-53 train, the blades, circles and jaws.
#include <cmath>

#include "level/level_game.h"

namespace carom::testing {
namespace {

struct Swing {
  int level;
  int brick;  // 0: every kill brick of the level
  bool vertical;
  double lower, upper, speed;  // upper at a 3:2 display in level 58
};

// The swinging bricks, level by level.
const Swing kSwings[] = {
    {10, 1, true, 145, 230, 4},   {15, 1, false, 656, 756, 4}, {18, 1, false, 500, 782, 4},
    {34, 1, true, 425, 550, 4},   {40, 1, true, 160, 240, 2.5}, {41, 0, true, 166, 380, 6},
    {43, 1, true, 174, 350, 6},   {47, 1, true, 83, 350, 7},   {47, 2, true, 161, 360, 7},
    {48, 1, false, 385, 547, 4},  {48, 2, false, 623, 785, 4}, {49, 1, true, 377, 507, 1},
    {49, 2, true, 377, 507, 1},   {49, 3, true, 377, 507, 1},  {51, 1, true, 59, 340, 7},
    {58, 1, true, 74, 490, 7},    {58, 4, false, 143, 720, 7}, {58, 5, false, 143, 720, 7},
};

enum class Start { lower, upper, between };

// One fixture scene per level: its swinging bricks on their axis at the start
// place, spread out on the other axis, and one brick that no rule names.
std::string swing_fixtures(SceneFixture& f, Start start) {
  std::map<int, std::vector<Placed>> scenes;
  for (const Swing& s : kSwings) {
    auto& list = scenes[s.level];
    const double at = start == Start::lower ? s.lower : start == Start::upper ? s.upper : (s.lower + s.upper) / 2;
    const double across = 150 + 70.0 * static_cast<double>(list.size());
    Placed p{"kill_brick", s.vertical ? across : at, s.vertical ? at : across};
    if (s.brick) p.role = "brick " + std::to_string(s.brick);
    list.push_back(p);
    if (s.brick == 0) list.push_back({"kill_brick", across + 60, at});
  }
  for (auto& [level, list] : scenes) {
    if (level != 41) list.push_back({"kill_brick", 900, 600});
    f.write("rm_level" + std::to_string(level), list);
  }
  return f.dir();
}

double along(const Instance& in, bool vertical) { return vertical ? in.y() : in.x(); }

TEST(Hazards, SwingingBricksTurnAtTheirBounds) {
  for (Start start : {Start::lower, Start::upper}) {
    SceneFixture f;
    const std::string dir = swing_fixtures(f, start);
    std::map<int, std::vector<const Swing*>> by_level;
    for (const Swing& s : kSwings) by_level[s.level].push_back(&s);
    for (const auto& [level, rows] : by_level) {
      SCOPED_TRACE("level " + std::to_string(level) + (start == Start::lower ? " from the lower bound" : " from the upper bound"));
      LevelGame g({.scene_dir = dir});
      g.enter("rm_level" + std::to_string(level));
      std::vector<Instance*> bricks = g.all("kill_brick");
      std::vector<double> low, high;
      std::vector<std::pair<double, double>> placed;
      for (Instance* b : bricks) placed.emplace_back(b->x(), b->y());
      g.step();
      int longest = 0;
      size_t i = 0;
      for (const Swing* s : rows) {
        const int n = s->brick == 0 ? 2 : 1;
        for (int k = 0; k < n; ++k, ++i) {
          const double from = s->vertical ? placed[i].second : placed[i].first;
          EXPECT_DOUBLE_EQ(along(*bricks[i], s->vertical) - from, start == Start::lower ? s->speed : -s->speed);
        }
        longest = std::max(longest, static_cast<int>(2 * (s->upper - s->lower) / s->speed) + 8);
      }
      if (level != 41) {
        EXPECT_DOUBLE_EQ(bricks.back()->x(), 900);
        EXPECT_DOUBLE_EQ(bricks.back()->y(), 600) << "a brick no rule names stands still";
      }
      // Over a whole swing each brick reaches both bounds, passing them by less than one step.
      low.assign(bricks.size(), 1e9);
      high.assign(bricks.size(), -1e9);
      for (int t = 0; t < longest; ++t) {
        g.step();
        i = 0;
        for (const Swing* s : rows) {
          const int n = s->brick == 0 ? 2 : 1;
          for (int k = 0; k < n; ++k, ++i) {
            low[i] = std::min(low[i], along(*bricks[i], s->vertical));
            high[i] = std::max(high[i], along(*bricks[i], s->vertical));
          }
        }
      }
      i = 0;
      for (const Swing* s : rows) {
        const int n = s->brick == 0 ? 2 : 1;
        for (int k = 0; k < n; ++k, ++i) {
          EXPECT_LE(low[i], s->lower);
          EXPECT_GT(low[i], s->lower - s->speed);
          EXPECT_GE(high[i], s->upper);
          EXPECT_LT(high[i], s->upper + s->speed);
        }
      }
    }
  }
}

TEST(Hazards, BrickAtRestBetweenItsBoundsNeverMoves) {
  SceneFixture f;
  const std::string dir = swing_fixtures(f, Start::between);
  for (int level : {10, 41, 49, 58}) {
    SCOPED_TRACE(level);
    LevelGame g({.scene_dir = dir});
    g.enter("rm_level" + std::to_string(level));
    std::vector<std::pair<double, double>> placed;
    for (Instance* b : g.all("kill_brick")) placed.emplace_back(b->x(), b->y());
    g.step(60);
    size_t i = 0;
    for (Instance* b : g.all("kill_brick")) {
      EXPECT_DOUBLE_EQ(b->x(), placed[i].first);
      EXPECT_DOUBLE_EQ(b->y(), placed[i].second);
      ++i;
    }
  }
}

// In level 58 the far bound of bricks 4 and 5 is the view's width.
TEST(Hazards, Level58BoundIsTheViewWidth) {
  SceneFixture f;
  f.write("rm_level58", {{"kill_brick", 800, 200, "brick 4"}, {"kill_brick", 143, 300, "brick 5"}});
  struct Case {
    OsFamily os;
    int w, h;
    double view_width;
  };
  for (const Case& c : {Case{OsFamily::Linux, 720, 480, 720}, Case{OsFamily::Android, 1280, 720, 853},
                        Case{OsFamily::Android, 2400, 1080, 1067}}) {
    SCOPED_TRACE(c.view_width);
    LevelGame g({.os = c.os, .display_width = c.w, .display_height = c.h, .scene_dir = f.dir()});
    g.enter("rm_level58");
    ASSERT_EQ(g.w().view().width, c.view_width);
    g.step();
    // At 800: past the bound of a 720-wide view, between the bounds of wider ones.
    EXPECT_DOUBLE_EQ(g.brick(4)->x(), c.view_width <= 800 ? 793 : 800);
    double high = 0;
    for (int t = 0; t < 400; ++t) {
      g.step();
      high = std::max(high, g.brick(5)->x());
    }
    EXPECT_GE(high, c.view_width);
    EXPECT_LT(high, c.view_width + 7);
  }
}

TEST(Hazards, Level45RunnerWrapsBackToX640) {
  LevelGame g;
  g.enter("rm_level45");
  Instance* runner = g.brick(1);
  ASSERT_NE(runner, nullptr);
  const double y = runner->y();
  std::vector<double> xs;
  for (int t = 0; t < 100; ++t) {
    g.step();
    xs.push_back(runner->x());
    EXPECT_DOUBLE_EQ(runner->y(), y);
  }
  // It runs right at 8 until it lies wholly outside the 960-wide scene, then
  // starts again from 640.
  double high = 0;
  int wraps = 0;
  for (size_t i = 1; i < xs.size(); ++i) {
    high = std::max(high, xs[i]);
    if (xs[i] < xs[i - 1]) {
      ++wraps;
      EXPECT_DOUBLE_EQ(xs[i], 640);
      EXPECT_GT(xs[i - 1] - 24 + 8, 960);
    } else {
      EXPECT_DOUBLE_EQ(xs[i] - xs[i - 1], 8);
    }
  }
  EXPECT_GE(wraps, 2);
  EXPECT_LE(high, 960 + 24);
}

// Any kill brick that lies outside the scene puts the runner back.
TEST(Hazards, Level45WrapFollowsAnyBrickOutside) {
  SceneFixture f;
  f.write("rm_level45", {{"kill_brick", 700, 200, "brick 1"}, {"kill_brick", -100, 300}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level45");
  for (int t = 0; t < 5; ++t) {
    g.step();
    EXPECT_DOUBLE_EQ(g.brick(1)->x(), 640);
  }
}

// Where a brick stands after running `distance` along a path from its first
// point, the path as the asset draws it (so the tests follow its shape).
Vec2 along(const Path& p, double distance) { return p.at(std::fmod(distance / p.length(), 1.0)); }

// The first move of a brick along a path at a speed, the path turned.
Vec2 first_move(const Path& p, double speed, double orientation) {
  const Vec2 e = p.points[1] - p.points[0];
  const double len = std::hypot(e.x, e.y), a = orientation * kPi / 180;
  const Vec2 u{e.x / len, e.y / len};
  return Vec2{u.x * std::cos(a) + u.y * std::sin(a), -u.x * std::sin(a) + u.y * std::cos(a)} * speed;
}

TEST(Hazards, Level53TrainStartsBrickAfterBrickAndAgainAfterARestart) {
  SceneFixture f;
  f.write("rm_level53", {{"kill_brick", 250, 400, "brick 1"},
                         {"kill_brick", 200, 470, "brick 2"},
                         {"kill_brick", 250, 470, "brick 3"},
                         {"kill_brick", 300, 470, "brick 4"}});
  LevelGame g({.scene_dir = f.dir()});
  const Path& loop = *g.w().assets().path("path3");
  const Vec2 first = loop.points[0];
  const Vec2 step = along(loop, 10);
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    if (attempt == 0) {
      g.enter("rm_level53");
    } else {
      g.w().restart();
      g.step();
    }
    ASSERT_TRUE(g.brick(1)->on_path());
    EXPECT_DOUBLE_EQ(g.brick(1)->x(), first.x);  // the path's first point
    EXPECT_DOUBLE_EQ(g.brick(1)->y(), first.y);
    std::vector<std::pair<double, double>> waiting;
    for (int n = 2; n <= 4; ++n) waiting.emplace_back(g.brick(n)->x(), g.brick(n)->y());
    for (int car = 2; car <= 4; ++car) {
      g.step(19);
      for (int n = car; n <= 4; ++n) {
        EXPECT_FALSE(g.brick(n)->on_path()) << "brick " << n;
        EXPECT_DOUBLE_EQ(g.brick(n)->x(), waiting[static_cast<size_t>(n - 2)].first);
      }
      g.step();
      EXPECT_TRUE(g.brick(car)->on_path()) << "brick " << car;
      // Started at the path's first point, then moved 10 along it.
      EXPECT_NEAR(g.brick(car)->x(), step.x, 1e-9);
      EXPECT_NEAR(g.brick(car)->y(), step.y, 1e-9);
    }
    // 60 frames in: brick 1 has run 600 pixels round the loop, the cars
    // behind it 410, 210 and 10 (each moves in the frame it starts).
    const double run[] = {600, 410, 210, 10};
    for (int n = 1; n <= 4; ++n) {
      const Vec2 at = along(loop, run[n - 1]);
      EXPECT_NEAR(g.brick(n)->x(), at.x, 1e-9) << "brick " << n;
      EXPECT_NEAR(g.brick(n)->y(), at.y, 1e-9) << "brick " << n;
    }
  }
}

// The path starts: absolute ones jump to the path, relative ones start where
// the brick stands, turned by their orientation.
TEST(Hazards, PathStartsPlaceAndTurnThePaths) {
  struct Case {
    int level, brick;
    double placed_x, placed_y;
    const char* path;
    double speed, orientation;
    bool relative;
  };
  const Case cases[] = {
      {52, 1, 360, 160, "path4", 15, 0, true},    {53, 1, 250, 400, "path3", 10, 0, false},
      {56, 1, 200, 400, "path1", 13, 0, false},   {56, 2, 450, 460, "path1", 13, 180, true},
      {56, 3, 300, 260, "path1", 13, 90, true},   {56, 4, 700, 380, "path1", 13, 270, true},
      {58, 2, 420, 230, "path2", 9, 0, true},     {58, 3, 700, 420, "path2", 9, 180, true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE("level " + std::to_string(k.level) + " brick " + std::to_string(k.brick));
    SceneFixture f;
    f.write("rm_level" + std::to_string(k.level),
            {{"kill_brick", k.placed_x, k.placed_y, "brick " + std::to_string(k.brick)}});
    LevelGame g({.scene_dir = f.dir()});
    g.enter("rm_level" + std::to_string(k.level));
    const Path& path = *g.w().assets().path(k.path);
    const Vec2 start = k.relative ? Vec2{k.placed_x, k.placed_y} : path.points[0];
    const Vec2 move = first_move(path, k.speed, k.orientation);
    Instance* brick = g.brick(k.brick);
    EXPECT_DOUBLE_EQ(brick->x(), start.x);
    EXPECT_DOUBLE_EQ(brick->y(), start.y);
    g.step();
    EXPECT_NEAR(brick->x(), start.x + move.x, 1e-9);
    EXPECT_NEAR(brick->y(), start.y + move.y, 1e-9);
  }
}

TEST(Hazards, ReversingPathRunsBackFromItsEnd) {
  LevelGame g;
  g.enter("rm_level56");
  Instance* brick = g.brick(1);  // absolute on path1, a level line from its first point rightward
  const Path& line = *g.w().assets().path("path1");
  const Vec2 from = line.points[0], to = line.points[1];
  ASSERT_EQ(from.y, to.y);
  ASSERT_LT(from.x, to.x);
  double high = 0, low = 1e9;
  for (int t = 0; t < 60; ++t) {
    g.step();
    high = std::max(high, brick->x());
    low = std::min(low, brick->x());
    EXPECT_DOUBLE_EQ(brick->y(), from.y);
  }
  EXPECT_GT(high, to.x - 13);
  EXPECT_LE(high, to.x);
  EXPECT_LT(low, from.x + 13) << "it came back to the first point";
  EXPECT_GE(low, from.x);
}

// The blades turn at their level's rate, circles turn in every scene, jaws
// swing between 427 and 520; all of them go on while the level is frozen.
TEST(Hazards, BladesCirclesAndJawsMoveEvenWhenFrozen) {
  struct Case {
    int level;
    double blade_rate;
  };
  for (const Case& c : {Case{50, 4}, Case{52, 9}, Case{57, 10}, Case{59, 8}, Case{11, 0}}) {
    SCOPED_TRACE(c.level);
    SceneFixture f;
    f.write("rm_level" + std::to_string(c.level), {{"heli", 480, 200, "", 1, 1, 30},
                                                   {"circle", 300, 300},
                                                   {"skull_jaw", 600, 427},
                                                   {"skull_jaw", 700, 470}});
    LevelGame g({.scene_dir = f.dir()});
    g.enter("rm_level" + std::to_string(c.level));
    g.w().flags.level_frozen = 1;
    g.step(10);
    EXPECT_NEAR(g.the("heli").angle(), 30 + 10 * c.blade_rate, 1e-9);
    EXPECT_NEAR(g.the("circle").angle(), 13.3, 1e-9);
    std::vector<Instance*> jaws = g.all("skull_jaw");
    EXPECT_DOUBLE_EQ(jaws[0]->y(), 477);
    EXPECT_DOUBLE_EQ(jaws[1]->y(), 470) << "a jaw at rest between its lines stays";
    g.step(15);  // down to 522 in 19 frames, then up
    EXPECT_DOUBLE_EQ(jaws[0]->vspeed(), -5);
    EXPECT_DOUBLE_EQ(jaws[0]->y(), 492);
  }
}

TEST(Hazards, MagicAnimatesAtOneFifth) {
  SceneFixture f;
  f.write("rm_level9", {{"magic", 400, 300}});
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level9");
  EXPECT_DOUBLE_EQ(g.the("magic").image_speed(), 0.2);
  g.step(11);
  EXPECT_EQ(g.the("magic").sprite_frame(), 2);
}

}  // namespace
}  // namespace carom::testing
