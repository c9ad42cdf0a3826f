// What a frame costs the software renderer (the one `shot` and machines
// without a graphics card use): a busy level with turning hazards, and the
// instructions board, whose texts are rendered once and then reused.
#include <benchmark/benchmark.h>

#include "runtime/assets.h"
#include "runtime/sdl/offscreen.h"
#include "shell/fitting.h"

namespace {

using namespace carom;

// Draws two fixed pictures through an offscreen software renderer, placing the sprites and texts
// directly, with no world running. Each benchmark loads its assets and makes its Offscreen before
// the timed loop, then hands it a drawing function per iteration, which names the scene, begins
// the frame with the shared desktop view, draws and ends the frame.
View desktop_view() {
  return fit_view(kDesktopWidth, kDesktopHeight);
}

void BM_BusyLevelFrame(benchmark::State& state) {
  const Assets assets = Assets::load(CAROM_SOURCE_ASSETS);
  sdl::Offscreen off(CAROM_SOURCE_ASSETS, nullptr);
  const char* kinds[] = {"spr_kill_brick", "spr_bounce_brick", "spr_heli", "spr_circle", "spr_collection1"};
  double turn = 0;
  for (auto _ : state) {
    // Carried over between iterations, so the turned sprites get a new angle each frame: 3, 6, 9
    // degrees and on.
    turn += 3;
    off.draw(720, 480, [&](Canvas& c) {
      c.scene("rm_level20");
      c.begin_frame(desktop_view(), 960, 640);
      for (int i = 0; i < 40; ++i) {
        const Sprite& s = *assets.sprite(kinds[i % 5]);
        // i = 13 is a spr_circle at (352, 220), turned because 13 is odd. Each kind fills two
        // columns, one turned and one upright.
        c.sprite(s, 0, 160 + (i % 10) * 64, 120 + (i / 10) * 100, 1, 1, i % 2 ? turn : 0, 1, colours::white);
      }
      c.sprite(*assets.sprite("spr_ball"), 0, 400, 300, 1, 1, 0, 1, colours::white);
      c.end_frame();
    });
  }
}
BENCHMARK(BM_BusyLevelFrame)->Unit(benchmark::kMillisecond);

void BM_InstructionsBoardFrame(benchmark::State& state) {
  const Assets assets = Assets::load(CAROM_SOURCE_ASSETS);
  // Kept across the iterations, so later frames can reuse the texts rendered in the first.
  sdl::Offscreen off(CAROM_SOURCE_ASSETS, nullptr);
  for (auto _ : state) {
    off.draw(720, 480, [&](Canvas& c) {
      c.scene("rm_menu");
      c.begin_frame(desktop_view(), 960, 640);
      c.sprite(*assets.sprite("spr_hoverBoard"), 0, 480, 320, 1, 1, 0, 1, colours::white);
      c.text("fnt_menu", "*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.",
             220, 240, colours::red, Align::left, 1);
      c.text("fnt_menu",
             "#*TOUCH THE SCREEN AND MOVE YOUR FINGER AROUND #TO AIM THE ARROW.#*THEN REMOVE YOUR FINGER AWAY TO "
             "SHOOT THE # BALL IN THAT DIRECTION.",
             220, 280, colours::black, Align::left, 1);
      c.end_frame();
    });
  }
}
BENCHMARK(BM_InstructionsBoardFrame)->Unit(benchmark::kMillisecond);

}  // namespace
