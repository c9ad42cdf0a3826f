/*
 * Sweeps the launch angles of a level at one launch frame after another, keeps the shot in the
 * middle of the widest run of wins, and writes the shots found as JSON.
 */
#include "tools/solve/hints.h"

#include <cmath>

namespace carom::solve {

HintReport make_hint(const Solver& solver, int level, const Display& d, const Options& o) {
  HintReport h;
  h.level = level;
  h.display = d;
  const int frames = solver.level_moves(level, d) ? std::max(1, o.frame_span / std::max(1, o.frame_step)) : 1;
  for (int f = 0; f < frames; ++f) {
    const int frame = f * o.frame_step;
    const auto results = solver.sweep(level, d, frame, o);
    const auto [start, len] = widest_win_run(results);
    // A tie keeps the earlier frame. A sweep without a win has length 0, which never beats the
    // initial window of 0, so found stays false.
    if (len <= static_cast<size_t>(h.window)) continue;
    // A run of 5 from index 10 at step 0.1 has its middle at (10 + 2) * 0.1 = 1.2 degrees.
    const double middle = (static_cast<double>(start) + static_cast<double>(len - 1) / 2) * o.angle_step;
    h.found = true;
    h.window = static_cast<int>(len);
    h.shot = {std::fmod(std::round(middle / o.angle_step) * o.angle_step, 360.0), frame};
  }
  return h;
}

nlohmann::json hints_json(const std::vector<HintReport>& hints) {
  nlohmann::json list = nlohmann::json::array();
  for (const HintReport& h : hints) {
    if (!h.found) continue;
    list.push_back({{"level", h.level},
                    {"width", h.display.width},
                    {"height", h.display.height},
                    {"angle", std::round(h.shot.angle * 10) / 10},
                    {"frame", h.shot.frame},
                    {"window", h.window}});
  }
  return {{"hints", list}};
}

}  // namespace carom::solve
