// What the effects add to a frame of the software renderer: a level frame
// alone, and the same frame with the worst pile of effects at once (the
// ball's trail, a bounce's flash, a burst, a sparkle and the fade of a
// restart).
#include <benchmark/benchmark.h>

#include "runtime/assets.h"
#include "runtime/effects.h"
#include "runtime/sdl/offscreen.h"
#include "shell/fitting.h"

namespace {

using namespace carom;

void level_frame(Canvas& c, const Assets& assets) {
  c.scene("rm_level1");
  c.begin_frame(fit_view(kDesktopWidth, kDesktopHeight), 960, 640);
  for (int i = 0; i < 12; ++i) c.sprite(*assets.sprite("spr_kill_brick"), 0, 200 + i * 48, 200, 1, 1, 0, 1, colours::white);
  c.sprite(*assets.sprite("spr_ball"), 0, 400, 300, 1, 1, 0, 1, colours::white);
}

EventLog busy_log() {
  EventLog log;
  for (long f = 1; f <= 10; ++f) log.add({{EventKind::ball_moved, {330.0 + 7 * f, 300}, f, false}}, f);
  log.add({{EventKind::bounce, {380, 300}, 8, false},
           {EventKind::ball_died, {500, 320}, 6, false},
           {EventKind::star_taken, {450, 260}, 7, false},
           {EventKind::scene_changed, {}, 6, true}},
          8);
  return log;
}

void BM_LevelFrame(benchmark::State& state) {
  const Assets assets = Assets::load(CAROM_SOURCE_ASSETS);
  sdl::Offscreen off(CAROM_SOURCE_ASSETS, nullptr);
  for (auto _ : state) {
    off.draw(720, 480, [&](Canvas& c) {
      level_frame(c, assets);
      c.end_frame();
    });
  }
}
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond);

void BM_LevelFrameWithEveryEffect(benchmark::State& state) {
  const Assets assets = Assets::load(CAROM_SOURCE_ASSETS);
  sdl::Offscreen off(CAROM_SOURCE_ASSETS, nullptr);
  const Effects effects(assets);
  const EventLog log = busy_log();
  for (auto _ : state) {
    off.draw(720, 480, [&](Canvas& c) {
      EffectsCanvas fx(c, effects, log, [] { return 11L; });
      level_frame(fx, assets);
      fx.end_frame();
    });
  }
}
BENCHMARK(BM_LevelFrameWithEveryEffect)->Unit(benchmark::kMillisecond);

}  // namespace
