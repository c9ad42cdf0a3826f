#include "game/solver.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <thread>

#include "level/aiming.h"
#include "level/kinds.h"
#include "shell/fitting.h"
#include "shell/scenes.h"

namespace carom::solve {

std::vector<Display> standard_displays() { return {{720, 480}, {1920, 1080}, {1024, 768}, {2000, 1000}}; }

Solver::Solver(const GameData& data) : data_(data) {}

Solver::Solver(const GameData& data, std::shared_ptr<const SceneData> made) : data_(data), made_(std::move(made)) {}

Solver::~Solver() = default;

std::unique_ptr<HeadlessGame> Solver::enter_level(int level, const Display& d) const {
  HeadlessOptions o;
  // A phone without adverts sees the display's real shape; the 3:2 desktop shape is a phone's too.
  o.os = OsFamily::IOS;
  o.display_width = d.width;
  o.display_height = d.height;
  o.record_texts = false;
  o.records = false;  // the solver shows no records: its wins write none
  auto game = std::make_unique<HeadlessGame>(data_, o);
  World& w = game->world();
  int at;
  if (level == kMadeLevel) {
    if (!made_) throw std::logic_error("the solver was given no made level");
    at = w.put_scene(made_, w.scene_position(level_scene(1)));
  } else {
    at = w.scene_position(level_scene(level));
  }
  // What start-up does, without the logo and the menu on the way.
  fit_every_scene(w, d.width, d.height);
  w.start(at);
  return game;
}

namespace {

// Runs `worker` on the option's number of threads (one a core when not
// given), this one among them, and waits for them all.
template <typename F>
void on_threads(int threads, F&& worker) {
  const unsigned n = threads > 0 ? static_cast<unsigned>(threads) : std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::thread> pool;
  for (unsigned t = 1; t < n; ++t) pool.emplace_back(std::ref(worker));
  worker();
  for (auto& t : pool) t.join();
}

}  // namespace

ShotResult Solver::fly(int level, const Display& d, const Shot& shot, int max_flight, std::vector<Vec2>* path) const {
  auto game = enter_level(level, d);
  game->step(shot.frame);
  ShotResult r = fly_from(*game, shot, max_flight, path);
  r.simulated += shot.frame;
  return r;
}

namespace {

// The first frame of flight at which the world is kept to be compared with
// the frames after it; then the frame the compared span ends and a new one is
// kept, each span twice the last: a shot that goes round in P frames from
// frame F is found by the first kept frame past F with a span over P. Few
// shots fly so long, so the copies cost next to nothing.
constexpr int kFirstMark = 200;

}  // namespace

ShotResult Solver::fly_from(HeadlessGame& game, const Shot& shot, int max_flight, std::vector<Vec2>* path,
                            std::unique_ptr<HeadlessGame>* marks) const {
  World& w = game.world();
  // The shot ends with the level's scene: when the ball dies the level is
  // entered afresh, with the arrow waiting and neither a ball nor the
  // completion menu, so that frame is a death whether the scene is entered
  // or not, and the work of entering it is spared.
  w.hold_scene_changes(true);
  ShotResult r;
  if (!release_toward(w, shot.angle)) {
    r.outcome = Outcome::no_arrow;
    return r;
  }
  // Each frame's events tell what the shot did: the ball made by the
  // release, the stars it took (saved at once, whatever follows), the exit
  // reached. A ball goes only with its scene, so one that was made flies on
  // until the shot ends; no star is taken before the release, as only the
  // ball takes them.
  bool flying = false;
  if (path) marks = nullptr;
  int next_mark = kFirstMark;
  bool marked = false;
  bool turns_apart = false;  // in every frame since the mark
  for (int f = 1; f <= max_flight; ++f) {
    w.step();
    r.frames = f;
    bool won = false;
    for (const GameEvent& e : w.events()) {
      switch (e.kind) {
        case EventKind::ball_launched: flying = true; break;
        case EventKind::star_taken: (e.star == 1 ? r.star1 : r.star2) = true; break;
        case EventKind::level_complete: won = true; break;
        default: break;
      }
    }
    if (w.leaving_scene()) {
      r.outcome = Outcome::death;
      break;
    }
    if (path) {
      if (const Instance* ball = w.first(kinds::ball)) path->push_back({ball->x, ball->y});
    }
    // The completion puts up its board in the frame that tells of it.
    if (won) {
      r.outcome = Outcome::win;
      break;
    }
    if (!flying) {  // the release made no ball
      r.outcome = Outcome::death;
      break;
    }
    if (!marks || f == max_flight) continue;
    // The world stands as at the kept frame: every frame from here repeats
    // one already flown, so no later frame wins, dies or takes a star that
    // this one has not. The shot flies on to the bound, with what it took.
    if (marked) turns_apart = turns_apart && w.turns_untouched();
    if (marked && w.same_course((*marks)->world(), turns_apart)) {
      r.simulated += f;
      r.frames = max_flight;
      r.outcome = Outcome::timeout;
      return r;
    }
    if (f == next_mark) {
      *marks = game.copy(std::move(*marks));
      marked = true;
      turns_apart = w.turns_untouched();
      next_mark *= 2;
    }
  }
  r.simulated += r.frames;
  return r;
}

Solver::Trace Solver::trace(int level, const Display& d, const Shot& shot, int max_flight) const {
  Trace t;
  t.result = fly(level, d, shot, max_flight, &t.ball);
  return t;
}

bool Solver::level_moves(int level, const Display& d) const {
  auto game = enter_level(level, d);
  World& w = game->world();
  auto snapshot = [&] {
    std::vector<double> v;
    for (const auto& in : w.instances()) {
      if (in->is(kinds::arrow_ball) || in->is(kinds::touch)) continue;
      const bool star = in->is(kinds::collection1) || in->is(kinds::collection2);
      v.insert(v.end(), {in->x, in->y, star ? 0 : in->angle});
    }
    return v;
  };
  // Frame by frame: something that swings back to where it was after the
  // span still moves.
  const auto before = snapshot();
  for (int f = 0; f < 120; ++f) {
    game->step();
    if (snapshot() != before) return true;
  }
  return false;
}

std::vector<Shot> Solver::shots_for(bool moving, const Options& o) const {
  std::vector<Shot> shots;
  const int angles = static_cast<int>(std::llround(360.0 / o.angle_step));
  const int frames = moving ? std::max(1, o.frame_span / std::max(1, o.frame_step)) : 1;
  shots.reserve(static_cast<size_t>(angles) * static_cast<size_t>(frames));
  for (int f = 0; f < frames; ++f) {
    for (int i = 0; i < angles; ++i) shots.push_back({i * o.angle_step, f * o.frame_step});
  }
  return shots;
}

void Tally::add(const ShotResult& r, size_t index) {
  simulated += r.simulated;
  switch (r.outcome) {
    case Outcome::win:
      ++wins;
      if (fastest < 0 || r.frames < fastest) fastest = r.frames, fastest_at = index;
      break;
    case Outcome::death:
      ++deaths;
      break;
    case Outcome::timeout:
    case Outcome::no_arrow:
      ++timeouts;
      break;
  }
  if (r.star1) star1_at = std::min(star1_at, index), ++star1;
  if (r.star2) star2_at = std::min(star2_at, index), ++star2;
}

void Tally::merge(const Tally& later) {
  wins += later.wins;
  deaths += later.deaths;
  timeouts += later.timeouts;
  simulated += later.simulated;
  star1 += later.star1;
  star2 += later.star2;
  if (later.fastest >= 0 && (fastest < 0 || later.fastest < fastest)) fastest = later.fastest, fastest_at = later.fastest_at;
  star1_at = std::min(star1_at, later.star1_at);
  star2_at = std::min(star2_at, later.star2_at);
}

Plan Solver::plan(const std::vector<Task>& tasks, const Options& o) const {
  Plan p;
  p.tasks = tasks;
  p.reports.resize(tasks.size());
  p.shots.resize(tasks.size());
  {
    // Whether each level moves, the tasks side by side too.
    std::atomic<size_t> next{0};
    on_threads(o.threads, [&] {
      for (size_t t; (t = next.fetch_add(1)) < tasks.size();) {
        p.reports[t].moving = level_moves(tasks[t].level, tasks[t].display);
      }
    });
  }
  for (size_t t = 0; t < tasks.size(); ++t) {
    LevelReport& rep = p.reports[t];
    rep.level = tasks[t].level;
    rep.display = tasks[t].display;
    p.shots[t] = shots_for(rep.moving, o);
    rep.shots = static_cast<long>(p.shots[t].size());
    p.total += rep.shots;
    for (size_t b = 0; b < p.shots[t].size(); b += kPartShots) {
      p.parts.push_back({t, b, std::min(b + kPartShots, p.shots[t].size())});
    }
  }
  return p;
}

PartResult Solver::play_part(const Plan& p, size_t part, const Options& o) const {
  const Plan::Part& pt = p.parts.at(part);
  const LevelReport& rep = p.reports[pt.task];
  const std::vector<Shot>& shots = p.shots[pt.task];
  PartResult out;
  out.won.assign(pt.end - pt.begin, 0);
  // The level is entered and run to a launch frame once; each shot from
  // that frame flies from a copy of it.
  std::unique_ptr<HeadlessGame> start, shot_game, marks;
  int start_frame = -1;
  for (size_t i = pt.begin; i < pt.end; ++i) {
    if (o.stopped()) break;  // given up: the rest stays unplayed
    const Shot& shot = shots[i];
    if (!start || start_frame != shot.frame) {
      start = enter_level(rep.level, rep.display);
      start->step(shot.frame);
      start_frame = shot.frame;
      out.tally.simulated += shot.frame;
    }
    shot_game = start->copy(std::move(shot_game));
    const ShotResult r = fly_from(*shot_game, shot, o.max_flight, nullptr, &marks);
    out.won[i - pt.begin] = r.outcome == Outcome::win;
    out.tally.add(r, i);
  }
  return out;
}

std::vector<LevelReport> Solver::merge(const Plan& p, const std::vector<PartResult>& results, const Options& o) {
  if (results.size() != p.parts.size()) throw std::invalid_argument("the parts' results do not fit the plan");
  std::vector<Tally> all(p.tasks.size());
  std::vector<std::vector<char>> won(p.tasks.size());
  for (size_t t = 0; t < p.tasks.size(); ++t) won[t].assign(p.shots[t].size(), 0);
  for (size_t i = 0; i < p.parts.size(); ++i) {
    const Plan::Part& pt = p.parts[i];
    if (results[i].won.size() != pt.end - pt.begin) throw std::invalid_argument("a part's result does not fit its shots");
    all[pt.task].merge(results[i].tally);
    std::copy(results[i].won.begin(), results[i].won.end(), won[pt.task].begin() + static_cast<std::ptrdiff_t>(pt.begin));
  }
  std::vector<LevelReport> out;
  for (size_t t = 0; t < p.tasks.size(); ++t) {
    const Tally& a = all[t];
    const std::vector<Shot>& shots = p.shots[t];
    LevelReport rep = p.reports[t];
    rep.wins = a.wins;
    rep.deaths = a.deaths;
    rep.timeouts = a.timeouts;
    rep.simulated = a.simulated;
    rep.star1_shots = a.star1;
    rep.star2_shots = a.star2;
    rep.fastest_win = a.fastest;
    if (a.fastest >= 0) rep.win = shots.at(a.fastest_at);
    if (a.star1_at != SIZE_MAX) rep.star1_shot = shots.at(a.star1_at);
    if (a.star2_at != SIZE_MAX) rep.star2_shot = shots.at(a.star2_at);
    // The shots come a launch frame at a time, every angle in order.
    const size_t angles = static_cast<size_t>(std::llround(360.0 / o.angle_step));
    for (size_t b = 0; angles > 0 && b + angles <= won[t].size(); b += angles) {
      std::vector<ShotResult> frame(angles);
      for (size_t i = 0; i < angles; ++i) frame[i].outcome = won[t][b + i] ? Outcome::win : Outcome::death;
      const size_t run = widest_win_run(frame).second;
      const double degrees = static_cast<double>(run) * o.angle_step;
      if (degrees > rep.widest_run) rep.widest_run = degrees, rep.widest_run_frame = shots[b].frame;
    }
    out.push_back(rep);
  }
  return out;
}

std::vector<LevelReport> Solver::solve(const std::vector<Task>& tasks, const Options& o,
                                       const Progress& progress) const {
  const Plan p = plan(tasks, o);
  // Parts a stop leaves unplayed stay as no shot played.
  std::vector<PartResult> results(p.parts.size());
  for (size_t c = 0; c < p.parts.size(); ++c) results[c].won.assign(p.parts[c].end - p.parts[c].begin, 0);
  std::atomic<size_t> next{0};
  std::atomic<long> done{0};
  std::mutex m;
  on_threads(o.threads, [&] {
    for (size_t c; (c = next.fetch_add(1)) < p.parts.size();) {
      results[c] = play_part(p, c, o);
      if (o.stopped()) return;  // given up: the part was left part-played
      const long n = done += static_cast<long>(p.parts[c].end - p.parts[c].begin);
      if (progress) {
        std::lock_guard<std::mutex> lock(m);
        progress(n, p.total, tasks[p.parts[c].task]);
      }
    }
  });
  return merge(p, results, o);
}

LevelReport Solver::solve(int level, const Display& d, const Options& o, const Progress& progress) const {
  return solve(std::vector<Task>{{level, d}}, o, progress).front();
}

std::vector<ShotResult> Solver::sweep(int level, const Display& d, int frame, const Options& o) const {
  const int angles = static_cast<int>(std::llround(360.0 / o.angle_step));
  std::vector<ShotResult> out(static_cast<size_t>(angles));
  std::atomic<int> next{0};
  auto worker = [&] {
    auto start = enter_level(level, d);
    start->step(frame);
    std::unique_ptr<HeadlessGame> shot_game, marks;
    for (int i; (i = next.fetch_add(1)) < angles;) {
      if (o.stopped()) return;
      ShotResult& r = out[static_cast<size_t>(i)];
      shot_game = start->copy(std::move(shot_game));
      r = fly_from(*shot_game, {i * o.angle_step, frame}, o.max_flight, nullptr, &marks);
      r.simulated += frame;
    }
  };
  on_threads(o.threads, worker);
  return out;
}

Solver::Heat Solver::heat(int level, const Display& d, const Options& o) const {
  Heat h;
  const GameData& g = data_;
  const SceneData* scene = nullptr;
  for (const SceneData& sd : g.scenes) {
    if (sd.name == level_scene(level)) scene = &sd;
  }
  h.columns = (scene ? scene->width : 960) / h.cell;
  h.rows = (scene ? scene->height : 640) / h.cell;
  const size_t cells = static_cast<size_t>(h.columns) * static_cast<size_t>(h.rows);
  h.all.assign(cells, 0);
  h.wins.assign(cells, 0);
  const auto shots = shots_for(level_moves(level, d), o);
  std::atomic<size_t> next{0};
  std::mutex m;
  auto worker = [&] {
    std::vector<int> all(cells, 0), wins(cells, 0);
    std::vector<Vec2> path;
    std::vector<char> seen(cells, 0);
    for (size_t i; (i = next.fetch_add(1)) < shots.size();) {
      path.clear();
      const ShotResult r = fly(level, d, shots[i], o.max_flight, &path);
      std::fill(seen.begin(), seen.end(), 0);
      for (const Vec2& p : path) {
        const int cx = static_cast<int>(p.x) / h.cell, cy = static_cast<int>(p.y) / h.cell;
        if (p.x < 0 || p.y < 0 || cx >= h.columns || cy >= h.rows) continue;
        const size_t c = static_cast<size_t>(cy) * static_cast<size_t>(h.columns) + static_cast<size_t>(cx);
        if (seen[c]) continue;
        seen[c] = 1;
        ++all[c];
        if (r.outcome == Outcome::win) ++wins[c];
      }
    }
    std::lock_guard<std::mutex> lock(m);
    for (size_t c = 0; c < cells; ++c) h.all[c] += all[c], h.wins[c] += wins[c];
  };
  on_threads(o.threads, worker);
  return h;
}

namespace {

std::vector<double> ranks(const std::vector<double>& v) {
  std::vector<size_t> idx(v.size());
  std::iota(idx.begin(), idx.end(), 0);
  std::sort(idx.begin(), idx.end(), [&](size_t a, size_t b) { return v[a] < v[b]; });
  std::vector<double> r(v.size());
  for (size_t i = 0; i < idx.size();) {
    size_t j = i;
    while (j + 1 < idx.size() && v[idx[j + 1]] == v[idx[i]]) ++j;
    const double mean = (static_cast<double>(i) + static_cast<double>(j)) / 2 + 1;
    for (size_t k = i; k <= j; ++k) r[idx[k]] = mean;
    i = j + 1;
  }
  return r;
}

}  // namespace

std::pair<size_t, size_t> widest_win_run(const std::vector<ShotResult>& rs) {
  const size_t n = rs.size();
  size_t best_start = 0, best_len = 0;
  for (size_t i = 0; i < n; ++i) {
    // Runs start after a shot that does not win (or anywhere when all win).
    if (rs[i].outcome != Outcome::win || rs[(i + n - 1) % n].outcome == Outcome::win) continue;
    size_t len = 0;
    while (len < n && rs[(i + len) % n].outcome == Outcome::win) ++len;
    if (len > best_len) best_start = i, best_len = len;
  }
  if (best_len == 0 && n > 0 && rs[0].outcome == Outcome::win) best_len = n;  // every angle wins
  return {best_start, best_len};
}

double spearman(const std::vector<double>& a, const std::vector<double>& b) {
  const auto ra = ranks(a), rb = ranks(b);
  const double n = static_cast<double>(ra.size());
  if (n < 2) return 0;
  const double ma = std::accumulate(ra.begin(), ra.end(), 0.0) / n;
  const double mb = std::accumulate(rb.begin(), rb.end(), 0.0) / n;
  double sab = 0, saa = 0, sbb = 0;
  for (size_t i = 0; i < ra.size(); ++i) {
    sab += (ra[i] - ma) * (rb[i] - mb);
    saa += (ra[i] - ma) * (ra[i] - ma);
    sbb += (rb[i] - mb) * (rb[i] - mb);
  }
  return saa > 0 && sbb > 0 ? sab / std::sqrt(saa * sbb) : 0;
}

}  // namespace carom::solve
