// The level solver: plays shots of a level headless, with the real kinds and
// the real frame loop, and tells which can be won and which stars reached.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/headless_game.h"

namespace carom::solve {

struct Display {
  int width, height;
  std::string name() const { return std::to_string(width) + "x" + std::to_string(height); }
  bool operator==(const Display&) const = default;
};

// The display shapes a level is proven on: 3:2, 16:9, 4:3 and 2:1.
std::vector<Display> standard_displays();

struct Shot {
  double angle = 0;  // the arrow's angle at the release, degrees
  int frame = 0;     // frames of the level run before the frame that sees the release
};

enum class Outcome { win, death, timeout, no_arrow };

struct ShotResult {
  Outcome outcome = Outcome::timeout;
  int frames = 0;  // from the release to the win, the death or the bound
  bool star1 = false, star2 = false;
  long simulated = 0;  // frames stepped for this shot, the launch frames before it included
};

struct Options {
  double angle_step = 0.1;  // degrees between launch angles, over the full circle
  int max_flight = 1500;    // frames a shot may fly before it counts as lost
  int frame_step = 10;      // between launch frames, where anything moves
  int frame_span = 120;     // launch frames tried: 0, step, … below the span
  int threads = 0;          // 0: one per core
  // When set and raised, the workers stop between shots: the reports then
  // hold what was played so far and stand for nothing (a proof given up).
  const std::atomic<bool>* stop = nullptr;
  bool stopped() const { return stop && stop->load(std::memory_order_relaxed); }
  // Display shapes of a level whose games are proven alike (Solver::compare_shapes)
  // play their shots once: a shot that never comes near what tells them apart
  // counts for both, any other is played on each.
  bool share_shapes = false;
};

struct LevelReport {
  int level = 0;
  Display display{};
  long shots = 0, wins = 0, deaths = 0, timeouts = 0;
  long star1_shots = 0, star2_shots = 0;  // shots that take each star
  bool moving = false;  // anything in the level moves, so launch frames vary
  std::optional<Shot> win, star1_shot, star2_shot;
  int fastest_win = -1;
  // The widest run of neighbouring winning angles at any one launch frame
  // (wrapping round at 360), in degrees, and the launch frame it is found at:
  // how much a hand may miss the best shot by and still win.
  double widest_run = 0;
  int widest_run_frame = 0;
  long simulated = 0;  // frames stepped for all the shots (the way to a launch frame once for many shots)
  long shared = 0;     // shots whose figures are those of the same shot on an alike display shape
  double win_share() const { return shots ? static_cast<double>(wins) / shots : 0; }
  bool star1() const { return star1_shot.has_value(); }
  bool star2() const { return star2_shot.has_value(); }
};

// One level on one display.
struct Task {
  int level = 0;
  Display display{};
};

// Told, now and then, how many shots of all the tasks are done, and which
// task the last finished shot belonged to.
using Progress = std::function<void(long done, long total, const Task& task)>;

// What a run of consecutive shots of one task found; merged in shot order.
struct Tally {
  long wins = 0, deaths = 0, timeouts = 0, simulated = 0, star1 = 0, star2 = 0;
  int fastest = -1;
  size_t fastest_at = 0, star1_at = SIZE_MAX, star2_at = SIZE_MAX;

  void add(const ShotResult& r, size_t index);
  // `later` holds shots that all come after this tally's.
  void merge(const Tally& later);
  bool operator==(const Tally&) const = default;
};

// The work of a solve in parts: each task's shots in runs that can be played
// apart (on threads, or in other processes that made the same plan) and
// merged after, with the same reports whoever played which part.
struct Plan {
  struct Part {
    size_t task, begin, end;  // shots [begin, end) of the task
    size_t twin = SIZE_MAX;   // a task alike to it, whose same shots the part plays too
  };
  std::vector<Task> tasks;
  // By task: the task whose parts play its shots beside their own, where the
  // two display shapes are proven alike (SIZE_MAX: it has parts of its own).
  std::vector<size_t> alike;
  std::vector<LevelReport> reports;      // by task: its level, display, moving and shot count so far
  std::vector<std::vector<Shot>> shots;  // by task
  std::vector<Part> parts;
  long total = 0;  // shots of all the tasks
};

// What one part's shots found: their tally, and which of them won.
struct PartResult {
  Tally tally;
  std::vector<char> won;  // by shot of the part
  // The same for the part's twin task, and how many of its shots were
  // taken from the part's own.
  Tally twin_tally;
  std::vector<char> twin_won;
  long twin_shared = 0;
  bool operator==(const PartResult&) const = default;
};

// Shots a part holds (the last of a task's may hold fewer).
inline constexpr size_t kPartShots = 240;

// Level 0 is the made level a solver is given (a scene put beside the order,
// as the editor plays it); 1 … 60 are the shipped levels.
inline constexpr int kMadeLevel = 0;

class Solver {
 public:
  explicit Solver(const GameData& data);
  // One that also plays `made` as level kMadeLevel.
  Solver(const GameData& data, std::shared_ptr<const SceneData> made);
  ~Solver();

  // Plays one shot of a level on a display.
  ShotResult play(int level, const Display& display, const Shot& shot, int max_flight) const {
    return fly(level, display, shot, max_flight, nullptr);
  }

  // Does anything but the arrow (and the stars' turning) move in any of the
  // level's first 120 frames?
  bool level_moves(int level, const Display& display) const;

  // The shots the options give for a level: every angle at each launch frame.
  std::vector<Shot> shots_for(bool moving, const Options& options) const;

  // Plays every shot of the options for each task, the tasks side by side on
  // the worker threads; the reports come back in the order of the tasks and
  // do not depend on the number of threads.
  std::vector<LevelReport> solve(const std::vector<Task>& tasks, const Options& options,
                                 const Progress& progress = {}) const;
  LevelReport solve(int level, const Display& display, const Options& options, const Progress& progress = {}) const;

  // solve() in its three steps: the plan (whether each level moves, the
  // tasks side by side on the option's threads), each part played, and the
  // parts' results (by part, in the plan's order) merged into the reports.
  Plan plan(const std::vector<Task>& tasks, const Options& options) const;
  PartResult play_part(const Plan& plan, size_t part, const Options& options) const;
  static std::vector<LevelReport> merge(const Plan& plan, const std::vector<PartResult>& results, const Options& options);

  // What tells the games of one level on two display shapes apart at a frame,
  // when all else in them is the same: the bars that the display fitting
  // puts at the view's edges (and the level's number in its corner) stand
  // elsewhere, and the view is taller or shorter (its top, height and port),
  // so that a finger's touch areas have another size. Its left and width,
  // which the hazards' swings, the followers and the exit read, are the same.
  struct ShapeDifference {
    // The bounds of each instance that stands elsewhere and that a contact
    // handler takes, in either game, a pixel wider for shapes that only
    // touch, and the kind whose handler takes it (the ball).
    struct Moved {
      Instance::Box box;
      const KindInfo* by;
    };
    std::vector<Moved> moved;
    std::vector<const KindInfo*> touching;  // those kinds
    // How near the pointer may come to a control's bounds before either
    // game's touch areas could reach it.
    double reach = 0;
  };
  // Are the two games (of one level, at the same frame, on two displays)
  // alike but for a ShapeDifference? Every instance the same (its place,
  // motion, timers, path and kind's own state), the views but for their
  // top, height and port, the random numbers, the pointer, the flags and
  // the visit, the display's density and family.
  static std::optional<ShapeDifference> compare_shapes(HeadlessGame& a, HeadlessGame& b);
  // Does compare_shapes find the level's games on the two displays alike at
  // every one of the launch frames (ascending)?
  bool shapes_alike(int level, const Display& a, const Display& b, const std::vector<int>& frames) const;

  // Where the ball is after each frame of one shot's flight.
  struct Trace {
    ShotResult result;
    std::vector<Vec2> ball;
  };
  Trace trace(int level, const Display& display, const Shot& shot, int max_flight) const;

  // Where the balls of all the shots of the options go: for each cell of a
  // grid over the scene, how many shots pass through it, and how many of
  // those win (for placing stars where a ball can reach them).
  struct Heat {
    int cell = 8;
    int columns = 0, rows = 0;
    std::vector<int> all, wins;
  };
  Heat heat(int level, const Display& display, const Options& options) const;

  // Every shot of one launch frame of a level, in angle order (for a map of
  // what wins where).
  std::vector<ShotResult> sweep(int level, const Display& display, int frame, const Options& options) const;

 private:
  std::unique_ptr<HeadlessGame> enter_level(int level, const Display& display) const;
  ShotResult fly(int level, const Display& display, const Shot& shot, int max_flight, std::vector<Vec2>* path) const;
  // The shot, from a game that has run to its launch frame. Given `marks`
  // (storage kept from shot to shot), a shot whose world comes back to where
  // it stood at an earlier frame ends there as the bound would end it: it
  // would go round and round until then. A traced shot flies every frame.
  // Given `twin` (a ShapeDifference from the game of an alike display
  // shape at the same launch frame), it also tells whether the shot flew
  // the same there: it never came near what differs.
  struct TwinWatch;
  ShotResult fly_from(HeadlessGame& game, const Shot& shot, int max_flight, std::vector<Vec2>* path,
                      std::unique_ptr<HeadlessGame>* marks = nullptr, TwinWatch* twin = nullptr) const;
  const GameData& data_;
  std::shared_ptr<const SceneData> made_;
};

// The widest run of wins among the results of one launch frame, the angles
// wrapping round at 360: its first index and its length (0 when none wins).
std::pair<size_t, size_t> widest_win_run(const std::vector<ShotResult>& results);

// Spearman's rank correlation of two equally long series (ties share ranks).
double spearman(const std::vector<double>& a, const std::vector<double>& b);

}  // namespace carom::solve
