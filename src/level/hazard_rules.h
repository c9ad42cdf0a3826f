// The per-level rules of the hazards, as tables keyed by level number. The
// kill bricks read them through their own handlers; a rule that names a
// designated brick ("brick N" in the scene file) applies to that brick only,
// and brick 0 stands for every kill brick of the level.
#pragma once

#include <span>

#include "runtime/instance.h"

namespace carom {

enum class Axis { horizontal, vertical };

// Swinging between two bounds: at or below the lower bound the speed on the
// axis becomes +speed; at or above the upper one it becomes -speed; between
// them it is left as it is.
struct SwingRule {
  int level;
  int brick;  // 0: every kill brick of the level
  Axis axis;
  double lower;
  double upper;
  bool upper_is_view_width;  // the upper bound is the current view's width
  double speed;
  bool upper_only_when_lower_fails;  // the upper test is an "else"
};

// A brick driven at a fixed horizontal speed every frame, which starts again
// at wrap_x (height unchanged) whenever any kill brick of the level has left
// the scene.
struct RunRule {
  int level;
  int brick;
  double hspeed;
  double wrap_x;
};

// A brick started on a path when the scene starts.
struct PathRule {
  int level;
  int brick;
  const char* path;
  double speed;
  PathEnd end;
  bool relative;
  double orientation;
};

// A train: the bricks enter one path one after another, `gap` frames apart.
// The first car starts with the scene (a PathRule); the later cars are
// started by frame timers 0, 1 and 2 of the level's kill bricks in turn.
struct TrainRule {
  int level;
  const char* path;
  double speed;
  PathEnd end;
  bool relative;
  int gap;
  int later_cars[3];  // the bricks started by timers 0, 1, 2
};

// How fast the blades of a level turn, in degrees per frame.
struct BladeRate {
  int level;
  double degrees;
};

std::span<const SwingRule> swing_rules();
std::span<const RunRule> run_rules();
std::span<const PathRule> path_rules();
std::span<const TrainRule> train_rules();
std::span<const BladeRate> blade_rates();

// The train of a level, if it has one.
const TrainRule* train_of(int level);
// The run rule of a level, if it has one.
const RunRule* run_of(int level);
// 0 for a level not in the table.
double blade_rate(int level);

// The rows that drive one kill brick, bound when it is created: `brick` is
// the designated brick it is (0 for none).
struct BrickRules {
  const SwingRule* swing = nullptr;   // its swing, if any (at most one a brick)
  const RunRule* run = nullptr;       // the level's run: every brick wraps the runner
  bool runs = false;                  // this brick is the level's runner
  const TrainRule* train = nullptr;   // the level's train: every brick starts its cars
  const PathRule* path = nullptr;     // its path start, if any
};
BrickRules brick_rules(int level, int brick);

// The turning of the circles and the swing of the jaws, the same in every scene.
inline constexpr double kCircleRate = 1.33;
inline constexpr double kJawTop = 427, kJawBottom = 520, kJawSpeed = 5;

}  // namespace carom
