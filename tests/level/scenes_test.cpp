// The sixty level scenes: each holds the frame of a level and the bricks and
// blades its rules name, placed so that the rules move them. That every level
// can be won, and its stars taken, the solver's tests prove (tests/solver).
#include <set>

#include "level/level_game.h"

namespace carom::testing {
namespace {

const SceneData& scene(int level) {
  const GameData& d = game_data();
  for (const SceneData& s : d.scenes) {
    if (s.name == "rm_level" + std::to_string(level)) return s;
  }
  throw std::runtime_error("no scene for level " + std::to_string(level));
}

int placed(const SceneData& s, const std::string& kind) {
  int n = 0;
  for (const Placement& p : s.instances) n += p.kind->name == kind;
  return n;
}

TEST(Scenes, EveryLevelHoldsItsFrame) {
  for (int level = 1; level <= 60; ++level) {
    SCOPED_TRACE(level);
    const SceneData& s = scene(level);
    EXPECT_EQ(s.width, 960);
    EXPECT_EQ(s.height, 640);
    for (const char* kind : {"arrow_ball", "whitebar", "whitebar2", "exitbar", "blackbar", "pausebutton",
                             "collection1", "collection2"}) {
      EXPECT_EQ(placed(s, kind), 1) << kind;
    }
  }
}

// The designated bricks of each level, and the levels whose blades turn.
TEST(Scenes, RuledBricksAndBladesAreThereAndMove) {
  const std::map<int, std::vector<int>> bricks = {
      {10, {1}}, {15, {1}}, {18, {1}}, {34, {1}}, {40, {1}}, {43, {1}},           {45, {1}},
      {47, {1, 2}}, {48, {1, 2}}, {49, {1, 2, 3}}, {51, {1}}, {52, {1}}, {53, {1, 2, 3, 4}},
      {56, {1, 2, 3, 4}}, {58, {1, 2, 3, 4, 5}},
  };
  for (const auto& [level, numbers] : bricks) {
    SCOPED_TRACE(level);
    LevelGame g;
    g.enter("rm_level" + std::to_string(level));
    std::map<int, std::pair<double, double>> start;
    for (int n : numbers) {
      Instance* b = g.brick(n);
      ASSERT_NE(b, nullptr) << "brick " << n;
      start[n] = {b->x(), b->y()};
    }
    g.step(80);  // the level-53 train has started its last car by now
    for (int n : numbers) {
      const Instance* b = g.brick(n);
      EXPECT_TRUE(b->x() != start[n].first || b->y() != start[n].second) << "brick " << n << " moves";
    }
  }
  {
    LevelGame g;
    g.enter("rm_level41");
    auto all = g.all("kill_brick");
    ASSERT_FALSE(all.empty());
    std::vector<double> ys;
    for (Instance* b : all) ys.push_back(b->y());
    g.step(5);
    for (size_t i = 0; i < all.size(); ++i) EXPECT_NE(all[i]->y(), ys[i]) << "every brick of level 41 swings";
  }
  for (int level : {50, 52, 57, 59}) {
    SCOPED_TRACE(level);
    LevelGame g;
    g.enter("rm_level" + std::to_string(level));
    auto blades = g.all("heli");
    ASSERT_FALSE(blades.empty());
    const double a = blades[0]->angle();
    g.step();
    EXPECT_NE(blades[0]->angle(), a);
  }
}

}  // namespace
}  // namespace carom::testing
