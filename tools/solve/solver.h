// The level solver: plays shots of a level headless, with the real kinds and
// the real frame loop, and tells which can be won and which stars reached.
#pragma once

#include <atomic>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/headless_game.h"

namespace carom::solve {

struct Display {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
};

// The display shapes a level is proven on: 3:2, 16:9, 4:3 and 2:1.
std::vector<Display> standard_displays();

struct Shot {
  double angle = 0;  // the arrow's angle at the release, degrees
  int frame = 0;     // frames of the level run before the frame that sees the release
};

enum class Outcome { win, death, timeout };

struct ShotResult {
  Outcome outcome = Outcome::timeout;
  int frames = 0;  // from the release to the win, the death or the bound
  bool star1 = false, star2 = false;
};

struct Options {
  double angle_step = 0.1;  // degrees between launch angles, over the full circle
  int max_flight = 1500;    // frames a shot may fly before it counts as lost
  int frame_step = 10;      // between launch frames, where anything moves
  int frame_span = 120;     // launch frames tried: 0, step, … below the span
  int threads = 0;          // 0: one per core
};

struct LevelReport {
  int level = 0;
  Display display{};
  long shots = 0, wins = 0;
  bool moving = false;  // anything in the level moves, so launch frames vary
  std::optional<Shot> win, star1_shot, star2_shot;
  int fastest_win = -1;
  double win_share() const { return shots ? static_cast<double>(wins) / shots : 0; }
  bool star1() const { return star1_shot.has_value(); }
  bool star2() const { return star2_shot.has_value(); }
};

class Solver {
 public:
  explicit Solver(const GameData& data) : data_(data) {}

  // Plays one shot of a level on a display.
  ShotResult play(int level, const Display& display, const Shot& shot, int max_flight) const;

  // Does anything but the arrow move or turn in the level's first frames?
  bool level_moves(int level, const Display& display) const;

  // Plays every shot of the options; `progress` is told how many shots are done.
  LevelReport solve(int level, const Display& display, const Options& options,
                    const std::function<void(long done, long total)>& progress = {}) const;

 private:
  std::unique_ptr<HeadlessGame> enter_level(int level, const Display& display) const;
  const GameData& data_;
};

}  // namespace carom::solve
