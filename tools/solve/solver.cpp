/*
 * Finds winning shots for a level by brute force: it plays out a grid of angles and release frames
 * in headless games and sums up the results. Each shot gets a fresh game, so nothing carries over
 * from one to the next and worker threads share only the read-only inputs, the result slots and
 * the counters. A first probe tells whether the level moves by itself, which decides if the
 * release frame matters.
 */
#include "tools/solve/solver.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <thread>

#include "shell/fitting.h"
#include "shell/scenes.h"

namespace carom::solve {

std::vector<Display> standard_displays() { return {{720, 480}, {1920, 1080}, {1024, 768}, {2000, 1000}}; }

std::unique_ptr<HeadlessGame> Solver::enter_level(int level, const Display& d) const {
  HeadlessOptions o;
  // A phone without adverts sees the display's real shape; the 3:2 desktop shape is a phone's too.
  o.os = OsFamily::IOS;
  o.display_width = d.width;
  o.display_height = d.height;
  o.record_texts = false;
  auto game = std::make_unique<HeadlessGame>(data_, o);
  World& w = game->world();
  // What start-up does, without the logo and the menu on the way.
  const View v = fit_view(d.width, d.height);
  for (int pos = 1; pos < w.scene_count(); ++pos) w.set_scene_view(pos, v);
  w.start(w.scene_position(level_scene(level)));
  return game;
}

// Idles for shot.frame steps, releases once, then steps until win, death or max_flight. Without an
// arrow, or when time runs out, the outcome keeps its default.
ShotResult Solver::play(int level, const Display& d, const Shot& shot, int max_flight) const {
  auto game = enter_level(level, d);
  World& w = game->world();
  ShotResult r;
  game->step(shot.frame);
  const Instance* arrow = w.first("arrow_ball");
  if (!arrow) return r;
  // A release far along the wanted direction: the arrow turns to it in the same frame.
  const double a = deg_to_rad(shot.angle);
  // Screen y grows downwards, hence the minus: 90 degrees aims straight up, at arrow->y - 10000.
  w.push_pointer(PointerAction::release, arrow->x + 10000 * std::cos(a), arrow->y - 10000 * std::sin(a));
  // Counted after the wait, so only stars lost during the flight are credited to the shot.
  const int c1 = w.count("collection1"), c2 = w.count("collection2");
  for (int f = 1; f <= max_flight; ++f) {
    w.step();
    r.frames = f;
    r.star1 = r.star1 || w.count("collection1") < c1;
    r.star2 = r.star2 || w.count("collection2") < c2;
    if (w.exists("LevelCompleteMenu")) {
      r.outcome = Outcome::win;
      return r;
    }
    if (!w.exists("ball")) {  // the level restarted: the ball died
      r.outcome = Outcome::death;
      return r;
    }
  }
  return r;
}

bool Solver::level_moves(int level, const Display& d) const {
  auto game = enter_level(level, d);
  World& w = game->world();
  auto snapshot = [&] {
    std::vector<double> v;
    for (const auto& in : w.instances()) {
      if (in->kind() == "arrow_ball" || in->kind() == "touch") continue;
      // The angle of collectibles is recorded as 0, so a level where only they spin counts as
      // still.
      v.insert(v.end(), {in->x, in->y, in->kind() == "collection1" || in->kind() == "collection2" ? 0 : in->angle});
    }
    return v;
  };
  const auto before = snapshot();
  game->step(60);
  return snapshot() != before;
}

LevelReport Solver::solve(int level, const Display& d, const Options& o,
                          const std::function<void(long, long)>& progress) const {
  LevelReport rep;
  rep.level = level;
  rep.display = d;
  rep.moving = level_moves(level, d);
  std::vector<Shot> shots;
  const int angles = static_cast<int>(std::llround(360.0 / o.angle_step));
  // A still level needs one release frame. Otherwise the division rounds down: span 60 with step 7
  // gives 8 frames, 0 to 49.
  const int frames = rep.moving ? std::max(1, o.frame_span / std::max(1, o.frame_step)) : 1;
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < angles; ++i) shots.push_back({i * o.angle_step, f * o.frame_step});
  }
  rep.shots = static_cast<long>(shots.size());

  std::atomic<size_t> next{0};
  std::atomic<long> done{0};
  std::mutex m;
  // Shots are kept in their order so that the report is the same at any thread count.
  std::vector<ShotResult> results(shots.size());
  auto worker = [&] {
    // fetch_add hands each index to one worker, so the presized results need no lock.
    for (size_t i; (i = next.fetch_add(1)) < shots.size();) {
      results[i] = play(level, d, shots[i], o.max_flight);
      const long n = ++done;
      if (progress && n % 500 == 0) {
        std::lock_guard<std::mutex> lock(m);
        progress(n, rep.shots);
      }
    }
  };
  const unsigned n = o.threads > 0 ? static_cast<unsigned>(o.threads) : std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 0; t < n; ++t) pool.emplace_back(worker);
  for (auto& t : pool) t.join();

  for (size_t i = 0; i < shots.size(); ++i) {
    const ShotResult& r = results[i];
    if (r.outcome == Outcome::win) {
      ++rep.wins;
      // The strict comparison keeps the earliest shot in grid order on a tie.
      if (rep.fastest_win < 0 || r.frames < rep.fastest_win) {
        rep.fastest_win = r.frames;
        rep.win = shots[i];
      }
    }
    // A star counts even if the shot then dies.
    if (r.star1 && !rep.star1_shot) rep.star1_shot = shots[i];
    if (r.star2 && !rep.star2_shot) rep.star2_shot = shots[i];
  }
  return rep;
}

}  // namespace carom::solve
