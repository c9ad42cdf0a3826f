/*
 * Keeps the hazards' motion rules as constant tables and finds the rows for a level or for one of
 * its bricks. brick_rules gathers the swing, path, run and train rows into one BrickRules of
 * pointers into these tables. The tables last as long as the program, so a brick can bind its rows
 * once and compare them by address. Compile-time checks ensure that no brick matches two swings or
 * two paths.
 */
#include "level/hazard_rules.h"

namespace carom {

namespace {

constexpr Axis V = Axis::vertical;
constexpr Axis H = Axis::horizontal;

// level, brick, axis, lower, upper, upper is the view's width, speed, "else" form
constexpr SwingRule kSwings[] = {
    {10, 1, V, 145, 230, false, 4, false},
    {15, 1, H, 656, 756, false, 4, false},
    {18, 1, H, 500, 782, false, 4, false},
    {34, 1, V, 425, 550, false, 4, false},
    {40, 1, V, 160, 240, false, 2.5, false},
    {41, 0, V, 166, 380, false, 6, true},
    {43, 1, V, 174, 350, false, 6, false},
    {47, 1, V, 83, 350, false, 7, false},
    {47, 2, V, 161, 360, false, 7, false},
    {48, 1, H, 385, 547, false, 4, false},
    {48, 2, H, 623, 785, false, 4, false},
    {49, 1, V, 377, 507, false, 1, false},
    {49, 2, V, 377, 507, false, 1, false},
    {49, 3, V, 377, 507, false, 1, false},
    {51, 1, V, 59, 340, false, 7, false},
    {58, 1, V, 74, 490, false, 7, false},
    {58, 4, H, 143, 0, true, 7, false},
    {58, 5, H, 143, 0, true, 7, false},
};

constexpr RunRule kRuns[] = {
    {45, 1, 8, 640},
};

constexpr PathEnd kReverse = PathEnd::reverse;
constexpr PathEnd kContinue = PathEnd::continue_on;

// level, brick, path, speed, end action, relative, orientation
constexpr PathRule kPaths[] = {
    {52, 1, "path4", 15, kReverse, true, 0},
    {53, 1, "path3", 10, kContinue, false, 0},
    {56, 1, "path1", 13, kReverse, false, 0},
    {56, 2, "path1", 13, kReverse, true, 180},
    {56, 3, "path1", 13, kReverse, true, 90},
    {56, 4, "path1", 13, kReverse, true, 270},
    {58, 2, "path2", 9, kReverse, true, 0},
    {58, 3, "path2", 9, kReverse, true, 180},
};

// The first car, brick 1, has its own row in kPaths with the same path, speed, end action and
// relative flag. Change both rows together, or bricks 2, 3 and 4 no longer follow it evenly.
constexpr TrainRule kTrains[] = {
    {53, "path3", 10, kContinue, false, 20, {2, 3, 4}},
};

constexpr BladeRate kBlades[] = {
    {50, 4},
    {52, 9},
    {57, 10},
    {59, 8},
};

}  // namespace

std::span<const SwingRule> swing_rules() { return kSwings; }
std::span<const RunRule> run_rules() { return kRuns; }
std::span<const PathRule> path_rules() { return kPaths; }
std::span<const TrainRule> train_rules() { return kTrains; }
std::span<const BladeRate> blade_rates() { return kBlades; }

// A brick carries out one swing rule at most: none names a brick twice, and
// a rule for every brick of a level stands alone in its level.
constexpr bool one_swing_a_brick() {
  for (const SwingRule& a : kSwings) {
    for (const SwingRule& b : kSwings) {
      // Addresses are compared so that a row does not clash with itself. Rows for bricks 1 and 2
      // of level 47 pass; a row for brick 1 of level 41 would stop the build, as brick 0 there
      // covers it already.
      if (&a != &b && a.level == b.level && (a.brick == b.brick || a.brick == 0 || b.brick == 0)) return false;
    }
  }
  return true;
}
static_assert(one_swing_a_brick());

// The same for path starts.
constexpr bool one_path_a_brick() {
  for (const PathRule& a : kPaths) {
    for (const PathRule& b : kPaths) {
      if (&a != &b && a.level == b.level && a.brick == b.brick) return false;
    }
  }
  return true;
}
static_assert(one_path_a_brick());

BrickRules brick_rules(int level, int brick) {
  BrickRules r;
  if (level == 0) return r;
  for (const SwingRule& s : kSwings) {
    if (s.level == level && (s.brick == 0 || s.brick == brick)) r.swing = &s;
  }
  for (const PathRule& p : kPaths) {
    // A brick without a number arrives as 0 and gets no path, whereas 0 in a swing row matches
    // every brick.
    if (p.level == level && p.brick == brick && brick != 0) r.path = &p;
  }
  r.run = run_of(level);
  // Outside level 45 run is null, so it is tested before its brick is read.
  r.runs = r.run && r.run->brick == brick;
  r.train = train_of(level);
  return r;
}

const TrainRule* train_of(int level) {
  for (const TrainRule& t : kTrains) {
    if (t.level == level) return &t;
  }
  return nullptr;
}

const RunRule* run_of(int level) {
  for (const RunRule& r : kRuns) {
    if (r.level == level) return &r;
  }
  return nullptr;
}

double blade_rate(int level) {
  for (const BladeRate& b : kBlades) {
    if (b.level == level) return b.degrees;
  }
  return 0;
}

}  // namespace carom
