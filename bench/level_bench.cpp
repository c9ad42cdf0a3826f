// One frame of the busiest level: the level scene with the most placed
// instances, its hazards running and a ball in flight.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

#include "game/headless_game.h"
#include "progress/progress.h"
#include "level/kinds.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace {

using namespace carom;

std::string busiest_level(const GameData& d) {
  std::string best;
  size_t most = 0;
  for (const SceneData& s : d.scenes) {
    if (progress::level_number(s.name) && s.instances.size() >= most) {
      most = s.instances.size();
      best = s.name;
    }
  }
  return best;
}

// Enters the level and launches the ball straight right from the arrow.
void start_attempt(HeadlessGame& g, const std::string& scene) {
  g.world().go_to(scene);
  g.step();
  if (const Instance* arrow = g.world().first(kinds::arrow_ball)) {
    g.world().push_pointer(PointerAction::release, arrow->x() + 100, arrow->y());
  }
  g.step();
}

void BM_BusiestLevelFrame(benchmark::State& state) {
  const GameData& data = test::game_data();
  const std::string scene = busiest_level(data);
  const test::TempDir dir;
  HeadlessOptions o;
  o.data_dir = dir.str();
  HeadlessGame g(data, o);
  g.start();
  g.step();  // start-up fits the views
  start_attempt(g, scene);
  int frames = 0;
  for (auto _ : state) {
    g.step();
    // A fresh attempt before the ball can reach the exit, so every timed
    // frame has the ball flying among the hazards.
    if (++frames == 40) {
      state.PauseTiming();
      start_attempt(g, scene);
      frames = 0;
      state.ResumeTiming();
    }
  }
  state.SetLabel(scene);
}
BENCHMARK(BM_BusiestLevelFrame);

}  // namespace
