// Proving a hint before it shows: the shipped shot replayed in a copy of the
// level (and, where it fails there, the nearby angles tried), for one level
// on a display of the four shapes and for every level on an odd display.
#include <benchmark/benchmark.h>

#include "game/headless_game.h"
#include "game/hints.h"
#include "shell/fitting.h"

namespace {

using namespace carom;

const GameData& data() {
  static const auto d = GameData::load(find_asset_dir(""), "");
  return *d;
}

// Level 41 on 720 x 480: a shot that waits 100 frames for the level's motion.
void BM_ProveOneHint(benchmark::State& state) {
  const View view = fit_view(720, 480);
  for (auto _ : state) {
    HintProver prover(data(), {OsFamily::IOS, 720, 480}, false);
    prover.request(41, view);
    benchmark::DoNotOptimize(prover.state(41));
  }
}
BENCHMARK(BM_ProveOneHint)->Unit(benchmark::kMillisecond);

void BM_ProveEveryHintOnAnOddDisplay(benchmark::State& state) {
  const View view = fit_view(2340, 1080);
  for (auto _ : state) {
    HintProver prover(data(), {OsFamily::IOS, 2340, 1080}, false);
    for (int level = 1; level <= kLevels; ++level) prover.request(level, view);
    benchmark::DoNotOptimize(prover.state(kLevels));
  }
}
BENCHMARK(BM_ProveEveryHintOnAnOddDisplay)->Unit(benchmark::kMillisecond);

}  // namespace
