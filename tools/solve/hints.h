// The hints the game ships: for each level and display shape, the winning
// shot in the middle of the widest run of winning angles (at the launch frame
// that has the widest), so that a hand that follows the ghost a little off
// still wins.
#pragma once

#include <nlohmann/json.hpp>
#include <vector>

#include "tools/solve/solver.h"

namespace carom::solve {

struct HintReport {
  int level = 0;
  Display display{};
  bool found = false;
  Shot shot;
  int window = 0;  // winning angles, a step apart, in the run around the shot
};


HintReport make_hint(const Solver& solver, int level, const Display& display, const Options& options);

// The hint file the game reads (assets/hints.json).
nlohmann::json hints_json(const std::vector<HintReport>& hints);

}  // namespace carom::solve
