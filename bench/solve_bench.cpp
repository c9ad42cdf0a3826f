// Proving the levels: the solver on all sixty levels and the four display
// shapes, every tenth of a degree, at launch frames 0, 10, ... 110 where
// anything moves (what `carom-solve --all` does), and, for a quick look,
// one level at every whole degree. Counters: shots played and frames of the
// game simulated per second of wall time, on every core.
#include <benchmark/benchmark.h>

#include "support/game_data.h"
#include "tools/solve/solver.h"

namespace {

using namespace carom;

const GameData& data() { return test::game_data(); }

void run(benchmark::State& state, const std::vector<solve::Task>& tasks, const solve::Options& o) {
  const solve::Solver solver(data());
  long frames = 0, shots = 0;
  for (auto _ : state) {
    const auto reports = solver.solve(tasks, o);
    for (const auto& r : reports) frames += r.simulated, shots += r.shots;
    benchmark::DoNotOptimize(reports.data());
  }
  state.counters["shots"] = benchmark::Counter(static_cast<double>(shots), benchmark::Counter::kAvgIterations);
  state.counters["frames/s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
}

void BM_SolveAllLevels(benchmark::State& state) {
  std::vector<solve::Task> tasks;
  for (int n = 1; n <= 60; ++n) {
    for (const auto& d : solve::standard_displays()) tasks.push_back({n, d});
  }
  solve::Options o;
  o.angle_step = 0.1;
  run(state, tasks, o);
}
BENCHMARK(BM_SolveAllLevels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// Level 53, the train: moving, so every launch frame is tried.
void BM_SolveOneLevel(benchmark::State& state) {
  solve::Options o;
  o.angle_step = 1;
  run(state, {{53, {720, 480}}}, o);
}
BENCHMARK(BM_SolveOneLevel)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
