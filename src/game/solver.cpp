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

namespace {

// The kinds that the display fitting places at the view's edges when they
// are made: the top and bottom bars, the exit bar and the level's number.
// Nothing reads where they stand but the contacts of the kinds that take
// them and the aim line's drawing.
bool fitted_kind(const Instance& in) {
  return in.is(kinds::whitebar) || in.is(kinds::whitebar2) || in.is(kinds::exitbar) || in.is(kinds::levelnumber);
}

Instance::Box wider(Instance::Box b, double by) { return {b.left - by, b.top - by, b.right + by, b.bottom + by}; }

// The scenes that each game puts beside the order (the editor's screens)
// are its own, made alike.
bool same_scene(const SceneData& a, const SceneData& b) {
  const auto same_placement = [](const Placement& p, const Placement& q) {
    return p.kind == q.kind && p.x == q.x && p.y == q.y && p.angle == q.angle && p.xscale == q.xscale &&
           p.yscale == q.yscale && p.role == q.role;
  };
  return a.name == b.name && a.width == b.width && a.height == b.height && a.view == b.view &&
         a.rules_level == b.rules_level && a.next_scene == b.next_scene &&
         std::equal(a.instances.begin(), a.instances.end(), b.instances.begin(), b.instances.end(), same_placement);
}

}  // namespace

std::optional<Solver::ShapeDifference> Solver::compare_shapes(HeadlessGame& ga, HeadlessGame& gb) {
  World& a = ga.world();
  World& b = gb.world();
  if (a.frame() != b.frame() || a.scene_index() != b.scene_index()) return std::nullopt;
  const View& va = a.view();
  const View& vb = b.view();
  if (va.visible != vb.visible || va.left != vb.left || va.width != vb.width) return std::nullopt;
  if (a.system().os() != b.system().os() || a.system().display_dpi() != b.system().display_dpi()) return std::nullopt;
  const auto& ia = a.instances();
  const auto& ib = b.instances();
  if (ia.size() != ib.size()) return std::nullopt;
  ShapeDifference diff;
  std::vector<size_t> moved;
  for (size_t i = 0; i < ia.size(); ++i) {
    const Instance& x = *ia[i];
    const Instance& y = *ib[i];
    if (&x.kind_info() != &y.kind_info() || x.id() != y.id()) return std::nullopt;
    if (x.x() == y.x() && x.y() == y.y() && x.xprevious() == y.xprevious() && x.yprevious() == y.yprevious()) continue;
    // Only a fitted bar (or the number) may stand elsewhere, and only if it
    // keeps still, does nothing by itself, takes neither the pointer nor a
    // contact, and is taken by kinds that are watched in flight.
    const KindInfo& k = x.kind_info();
    const bool still = x.speed() == 0 && x.hspeed() == 0 && x.vspeed() == 0 && x.gravity() == 0 && !x.on_path() &&
                       y.speed() == 0 && y.hspeed() == 0 && y.vspeed() == 0 && y.gravity() == 0 && !y.on_path();
    if (!fitted_kind(x) || !still || k.handles.update || k.handles.timer || k.handles.pointer() || k.handles.outside ||
        !k.contacts.empty()) {
      return std::nullopt;
    }
    moved.push_back(i);
    const auto all = a.kinds().all();
    for (const int t : k.taken_by) {
      const KindInfo* taker = all.at(static_cast<size_t>(t));
      if (taker->turn_for_shape) return std::nullopt;
      if (std::find(diff.touching.begin(), diff.touching.end(), taker) == diff.touching.end()) {
        diff.touching.push_back(taker);
      }
      // Its contact shape in each game (which the contact tests when the
      // bounds meet), a pixel more, for shapes that only touch.
      for (const Instance* in : {&x, &y}) {
        const Shape& shape = in->shape();
        if (shape.empty()) continue;
        Instance::Box box;
        shape.bounds(box.left, box.top, box.right, box.bottom);
        diff.moved.push_back({wider(box, 1), taker});
      }
    }
  }
  // Everything else the same: a copy of the second game (the shots fly from
  // copies) with the bars where the first has them and the first one's
  // views compares as a copy of the first in all that its frames to come
  // depend on.
  const auto first = ga.copy();
  auto same = gb.copy();
  World& c = same->world();
  for (const size_t i : moved) {
    Instance& to = *c.instances()[i];
    const Instance& from = *ia[i];
    to.set_position(from.x(), from.y());
    to.set_previous(from.xprevious(), from.yprevious());
  }
  if (a.all_scene_count() != c.all_scene_count()) return std::nullopt;
  for (int pos = a.scene_count(); pos < a.all_scene_count(); ++pos) {
    if (!same_scene(a.scene_data(pos), c.scene_data(pos))) return std::nullopt;
    // The first one's own, held for as long as the copy lives.
    c.put_scene(std::shared_ptr<const SceneData>(std::shared_ptr<const void>(), &first->world().scene_data(pos)),
                a.scene_position(level_scene(1)));
  }
  for (int pos = 0; pos < a.all_scene_count(); ++pos) c.set_scene_view(pos, a.scene_view(pos));
  c.view() = va;
  if (!first->world().same_course(c, false)) return std::nullopt;
  // The touch areas of either display, half of their least size each way
  // beyond a control's shape, and a pixel.
  diff.reach = World::kTouchMm * std::max(a.scene_px_per_mm(), b.scene_px_per_mm()) / 2 + 1;
  return diff;
}

bool Solver::shapes_alike(int level, const Display& da, const Display& db, const std::vector<int>& frames) const {
  auto a = enter_level(level, da);
  auto b = enter_level(level, db);
  int at = 0;
  for (const int f : frames) {
    if (f < at) return false;
    a->step(f - at);
    b->step(f - at);
    at = f;
    if (!compare_shapes(*a, *b)) return false;
  }
  return !frames.empty();
}

// What one shot met of what tells its game from an alike one's: kept up to
// date with the instances, which it looks at again whenever one comes or goes.
struct Solver::TwinWatch {
  const ShapeDifference* diff = nullptr;
  bool clean = true;  // nothing met yet
  size_t count = 0;   // instances when the lists were made
  int last = 0;       // the id of the last of them
  int newest = 0;     // the newest id seen
  std::vector<const Instance*> watched;   // instances of the kinds that take the moved ones
  std::vector<const Instance*> controls;  // those that the pointer could reach

  // Before the first frame, whose input takes the pointer to `release`.
  void start(const World& w, Vec2 release) {
    newest = w.instances().empty() ? 0 : w.instances().back()->id();
    list(w);
    near_controls(release);
  }
  // After each frame (and before the first): did anything come near?
  void look(const World& w, bool won) {
    if (!clean) return;
    const auto& all = w.instances();
    if (all.size() != count || (!all.empty() && all.back()->id() != last)) {
      // Something came or went: what was made this frame is the ball, or
      // the completion's board in the frame of the win (which ends the
      // shot); anything else might read the view as it is made.
      for (auto it = all.rbegin(); it != all.rend() && (*it)->id() > newest; ++it) {
        if (!(*it)->is(kinds::ball) && !won) clean = false;
      }
      if (!all.empty()) newest = std::max(newest, all.back()->id());
      list(w);
    }
    for (const Instance* in : watched) {
      // The whole way it may have gone this frame, there and back.
      const double by = 3 * (std::fabs(in->hspeed()) + std::fabs(in->vspeed())) + 2;
      const Instance::Box box = wider(in->outer_bounds(), by);
      for (const ShapeDifference::Moved& m : diff->moved) {
        if (m.by == &in->kind_info() && box.meets(m.box)) clean = false;
      }
    }
    near_controls(w.pointer());
  }

 private:
  void near_controls(Vec2 p) {
    for (const Instance* in : controls) {
      const Instance::Box box = wider(in->outer_bounds(), diff->reach);
      if (p.x >= box.left && p.x <= box.right && p.y >= box.top && p.y <= box.bottom) clean = false;
    }
  }
  void list(const World& w) {
    watched.clear();
    controls.clear();
    for (const auto& in : w.instances()) {
      const KindInfo* k = &in->kind_info();
      if (std::find(diff->touching.begin(), diff->touching.end(), k) != diff->touching.end()) watched.push_back(in.get());
      if (w.is_control(*in)) controls.push_back(in.get());
    }
    count = w.instances().size();
    last = count ? w.instances().back()->id() : 0;
  }
};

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
                            std::unique_ptr<HeadlessGame>* marks, TwinWatch* twin) const {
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
  if (twin) {
    // The first frame's input takes the pointer where the release lets go.
    const Instance* arrow = w.first(kinds::arrow_ball);
    twin->start(w, release_point({arrow->x(), arrow->y()}, shot.angle));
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
    if (twin) twin->look(w, won);
    if (w.leaving_scene()) {
      r.outcome = Outcome::death;
      break;
    }
    if (path) {
      if (const Instance* ball = w.first(kinds::ball)) path->push_back({ball->x(), ball->y()});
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
      v.insert(v.end(), {in->x(), in->y(), star ? 0 : in->angle()});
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
  }
  // Which tasks play beside another: the first earlier task of the same
  // level, with the same shots, not yet paired, whose game is proven alike
  // at every launch frame.
  p.alike.assign(tasks.size(), SIZE_MAX);
  std::vector<size_t> twin(tasks.size(), SIZE_MAX);
  if (o.share_shapes) {
    std::vector<std::pair<size_t, size_t>> pairs;
    for (size_t t = 0; t < tasks.size(); ++t) {
      for (size_t s = 0; s < t; ++s) {
        if (tasks[s].level == tasks[t].level && !(tasks[s].display == tasks[t].display) &&
            p.reports[s].moving == p.reports[t].moving) {
          pairs.emplace_back(s, t);
        }
      }
    }
    std::vector<char> alike(pairs.size(), 0);
    std::atomic<size_t> next{0};
    on_threads(o.threads, [&] {
      for (size_t i; (i = next.fetch_add(1)) < pairs.size();) {
        const auto [s, t] = pairs[i];
        std::vector<int> frames;
        for (const Shot& sh : p.shots[s]) {
          if (frames.empty() || frames.back() != sh.frame) frames.push_back(sh.frame);
        }
        alike[i] = shapes_alike(tasks[s].level, tasks[s].display, tasks[t].display, frames);
      }
    });
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto [s, t] = pairs[i];
      if (!alike[i] || p.alike[t] != SIZE_MAX || p.alike[s] != SIZE_MAX || twin[s] != SIZE_MAX) continue;
      p.alike[t] = s;
      twin[s] = t;
    }
  }
  for (size_t t = 0; t < tasks.size(); ++t) {
    if (p.alike[t] != SIZE_MAX) continue;
    for (size_t b = 0; b < p.shots[t].size(); b += kPartShots) {
      p.parts.push_back({t, b, std::min(b + kPartShots, p.shots[t].size()), twin[t]});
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
  const bool twinned = pt.twin != SIZE_MAX;
  if (twinned) out.twin_won.assign(pt.end - pt.begin, 0);
  // The level is entered and run to a launch frame once; each shot from
  // that frame flies from a copy of it. So is the twin's, when a shot must
  // be played there too.
  std::unique_ptr<HeadlessGame> start, shot_game, marks, twin_start;
  std::optional<ShapeDifference> diff;
  int start_frame = -1;
  for (size_t i = pt.begin; i < pt.end; ++i) {
    if (o.stopped()) break;  // given up: the rest stays unplayed
    const Shot& shot = shots[i];
    if (!start || start_frame != shot.frame) {
      start = enter_level(rep.level, rep.display);
      start->step(shot.frame);
      start_frame = shot.frame;
      out.tally.simulated += shot.frame;
      if (twinned) {
        twin_start = enter_level(rep.level, p.tasks[pt.twin].display);
        twin_start->step(shot.frame);
        out.twin_tally.simulated += shot.frame;
        diff = compare_shapes(*start, *twin_start);
      }
    }
    shot_game = start->copy(std::move(shot_game));
    TwinWatch watch;
    watch.diff = diff ? &*diff : nullptr;
    const ShotResult r = fly_from(*shot_game, shot, o.max_flight, nullptr, &marks, diff ? &watch : nullptr);
    out.won[i - pt.begin] = r.outcome == Outcome::win;
    out.tally.add(r, i);
    if (!twinned) continue;
    if (diff && watch.clean) {
      // It flew the same there: the same figures, no frame played.
      ShotResult same = r;
      same.simulated = 0;
      out.twin_won[i - pt.begin] = out.won[i - pt.begin];
      out.twin_tally.add(same, i);
      ++out.twin_shared;
      continue;
    }
    shot_game = twin_start->copy(std::move(shot_game));
    const ShotResult t = fly_from(*shot_game, shot, o.max_flight, nullptr, &marks);
    out.twin_won[i - pt.begin] = t.outcome == Outcome::win;
    out.twin_tally.add(t, i);
  }
  return out;
}

std::vector<LevelReport> Solver::merge(const Plan& p, const std::vector<PartResult>& results, const Options& o) {
  if (results.size() != p.parts.size()) throw std::invalid_argument("the parts' results do not fit the plan");
  std::vector<Tally> all(p.tasks.size());
  std::vector<long> shared(p.tasks.size(), 0);
  std::vector<std::vector<char>> won(p.tasks.size());
  for (size_t t = 0; t < p.tasks.size(); ++t) won[t].assign(p.shots[t].size(), 0);
  for (size_t i = 0; i < p.parts.size(); ++i) {
    const Plan::Part& pt = p.parts[i];
    if (results[i].won.size() != pt.end - pt.begin) throw std::invalid_argument("a part's result does not fit its shots");
    all[pt.task].merge(results[i].tally);
    std::copy(results[i].won.begin(), results[i].won.end(), won[pt.task].begin() + static_cast<std::ptrdiff_t>(pt.begin));
    if (pt.twin == SIZE_MAX) continue;
    if (results[i].twin_won.size() != pt.end - pt.begin) throw std::invalid_argument("a part's result does not fit its shots");
    all[pt.twin].merge(results[i].twin_tally);
    shared[pt.twin] += results[i].twin_shared;
    std::copy(results[i].twin_won.begin(), results[i].twin_won.end(),
              won[pt.twin].begin() + static_cast<std::ptrdiff_t>(pt.begin));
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
    rep.shared = shared[t];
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
  for (size_t c = 0; c < p.parts.size(); ++c) {
    results[c].won.assign(p.parts[c].end - p.parts[c].begin, 0);
    if (p.parts[c].twin != SIZE_MAX) results[c].twin_won = results[c].won;
  }
  std::atomic<size_t> next{0};
  std::atomic<long> done{0};
  std::mutex m;
  on_threads(o.threads, [&] {
    for (size_t c; (c = next.fetch_add(1)) < p.parts.size();) {
      results[c] = play_part(p, c, o);
      if (o.stopped()) return;  // given up: the part was left part-played
      const long n = done += static_cast<long>(p.parts[c].end - p.parts[c].begin) * (p.parts[c].twin != SIZE_MAX ? 2 : 1);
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
