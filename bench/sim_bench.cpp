// The simulation alone: frames of real level scenes as the solver runs them
// (no canvas) and as the headless runner runs them (recording the frame's
// drawing), with the heap allocations each frame makes, counted by a
// replaced global operator new.
//
//   BM_SimBusiest   the level with the most placed instances, a ball in flight
//   BM_SimTrain     level 53, whose kill bricks ride one path one after another
//
// Counters: frames_per_second, and allocations_per_frame once the scene runs
// (what a frame allocates after the scene has been entered and the ball
// launched: in the busiest level, only the frame that takes a star and
// writes it to the save file allocates).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "game/headless_game.h"
#include "level/kinds.h"
#include "progress/progress.h"
#include "shell/fitting.h"
#include "shell/scenes.h"

namespace {

// Allocations made on this thread.
thread_local long allocations = 0;

}  // namespace

// The replacements pair malloc with free, which the compiler cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
  ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, std::align_val_t a) {
  ++allocations;
  const std::size_t align = static_cast<std::size_t>(a);
  if (void* p = std::aligned_alloc(align, (n + align - 1) / align * align)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }

namespace {

using namespace carom;

const GameData& data() {
  static const auto d = GameData::load(find_asset_dir(""), "");
  return *d;
}

int busiest_level() {
  int best = 0;
  size_t most = 0;
  for (const SceneData& s : data().scenes) {
    const auto n = progress::level_number(s.name);
    if (n && s.instances.size() >= most) most = s.instances.size(), best = *n;
  }
  return best;
}

// A level entered as the solver does (the view fitted, no logo or menu), on
// the desktop display.
std::unique_ptr<HeadlessGame> enter(int level, bool canvas) {
  HeadlessOptions o;
  o.record_texts = canvas;
  auto g = std::make_unique<HeadlessGame>(data(), o);
  World& w = g->world();
  const View v = fit_view(o.display_width, o.display_height);
  for (int pos = 1; pos < w.scene_count(); ++pos) w.set_scene_view(pos, v);
  w.start(w.scene_position(level_scene(level)));
  return g;
}

// Launches the ball from the arrow at `angle` degrees.
void launch(HeadlessGame& g, double angle) {
  World& w = g.world();
  if (const Instance* arrow = w.first(kinds::arrow_ball)) {
    const double a = deg_to_rad(angle);
    w.push_pointer(PointerAction::release, arrow->x() + 1000 * std::cos(a), arrow->y() - 1000 * std::sin(a));
  }
  g.step();
}

// Frames of a level from `start` frames after its entry, `span` frames long
// and then again from the same point: the world is rebuilt outside the timing.
void run(benchmark::State& state, int level, double angle, int start, int span) {
  const bool canvas = state.range(0) != 0;
  long frames = 0, allocs = 0;
  std::unique_ptr<HeadlessGame> g;
  int left = 0;
  for (auto _ : state) {
    if (left == 0) {
      state.PauseTiming();
      g = enter(level, canvas);
      g->step(start);
      if (angle >= 0) launch(*g, angle);
      g->step();  // the first frame after the launch settles the capacity of every buffer
      left = span;
      state.ResumeTiming();
    }
    const long before = allocations;
    g->step();  // and, with a canvas, the drawing recorded
    allocs += allocations - before;
    ++frames;
    --left;
  }
  state.counters["frames_per_second"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["allocations_per_frame"] = benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frames));
  state.SetLabel("level " + std::to_string(level) + (canvas ? ", drawing recorded" : ", no canvas"));
}

// The busiest level, the ball shot at 31 degrees: it bounces among the
// hazards and wins after 100 frames, of which the first 90 are timed.
void BM_SimBusiest(benchmark::State& state) { run(state, busiest_level(), 31, 0, 90); }
BENCHMARK(BM_SimBusiest)->ArgName("canvas")->Arg(0)->Arg(1);

// Level 53's train running, with the arrow waiting: 600 frames from the entry.
void BM_SimTrain(benchmark::State& state) { run(state, 53, -1, 0, 600); }
BENCHMARK(BM_SimTrain)->ArgName("canvas")->Arg(0)->Arg(1);

// Entering a level, as every shot of the solver and every restart does.
void BM_SimLevelEntry(benchmark::State& state) {
  const int level = busiest_level();
  auto g = enter(level, false);
  for (auto _ : state) {
    g->world().restart();
    g->world().step();
  }
  state.SetLabel("level " + std::to_string(level));
}
BENCHMARK(BM_SimLevelEntry);

}  // namespace

namespace {

// Reading the game's data (kinds, sprite tables, paths, sounds, 65 scenes):
// what every start of the runner pays before its first frame.
void BM_LoadGameData(benchmark::State& state) {
  const std::string dir = find_asset_dir("");
  for (auto _ : state) benchmark::DoNotOptimize(GameData::load(dir, ""));
}
BENCHMARK(BM_LoadGameData)->Unit(benchmark::kMillisecond);

}  // namespace
