// What a frame of the window costs the processor, against its floor: the
// same SDL drawing calls, with the same textures, replayed alone. Three
// screens: the menu with its bouncing balls, the level map sliding from page
// to page, and the busiest level with its turning hazards and stars. Each
// runs in a real window (under Xvfb in bench/run) long enough for every
// cache to fill; then its frames are recorded, the floor replays them, and
// the game plays on. Heap allocations (the game's and SDL's) are counted per
// frame.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <string>

#include "game/game.h"
#include "game/headless_game.h"
#include "runtime/headless/headless.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/libraries.h"
#include "runtime/sdl/system.h"
#include "runtime/sdl/window.h"
#include "shell/fitting.h"

namespace {

std::atomic<long> g_allocations{0};

void* counted_malloc(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n);
}
void* counted_calloc(size_t n, size_t s) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::calloc(n, s);
}
void* counted_realloc(void* p, size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::realloc(p, n);
}
void counted_free(void* p) { std::free(p); }

}  // namespace

// CAROM_BENCH_TRAP=1 calls `trapped` at every allocation of a measured
// frame (break on it in a debugger to see where they come from);
// CAROM_BENCH_CALLS=1 tells what a recorded frame is made of.
bool g_trap = false;
[[gnu::noinline]] void trapped() { asm volatile(""); }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (g_trap) trapped();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace carom;

constexpr long kWarmFrames = 720;    // every turn of what turns, every text
constexpr long kRecordFrames = 240;  // the frames the floor replays

// A screen of the game and what the player does on it, frame by frame.
struct Screen {
  const char* scene;
  std::function<void(World&, long)> drive;
};

void tap(World& w, long frame, long every, double x, double y) {
  if (frame % every == 0) w.push_pointer(PointerAction::press, x, y);
  if (frame % every == 1) w.push_pointer(PointerAction::release, x, y);
}

void tap_once(World& w, long frame, long at, double x, double y) {
  if (frame == at) w.push_pointer(PointerAction::press, x, y);
  if (frame == at + 1) w.push_pointer(PointerAction::release, x, y);
}

const std::map<std::string, Screen>& screens() {
  static const std::map<std::string, Screen> s = {
      {"menu", {"rm_menu", [](World&, long) {}}},
      // The arrows of page k stand at 800 + 960 k (right) and 160 + 960 k
      // (left); a slide takes 48 frames. Right to page 3, then back.
      {"map",
       {"rm_LevelSelection",
        [](World& w, long frame) {
          const long slide = (frame / 50) % 6;  // 0, 1, 2 rightwards; 3, 4, 5 leftwards
          const double x = slide < 3 ? 800 + 960 * slide : 160 + 960 * (6 - slide);
          tap(w, frame, 50, x, 320);
        }}},
      // A shot every four seconds across the level; it dies or wins, and the level goes on.
      {"level35", {"rm_level35", [](World& w, long frame) { tap(w, frame, 240, 700, 320); }}},
      // Still screens: the level map at rest; level 1 paused (its stars turn
      // on under the dimmer); level 1 won straight across, its board's stars
      // landed; level 35 paused, its hazards turning under the dimmer.
      {"map_rest", {"rm_LevelSelection", [](World&, long) {}}},
      {"pause", {"rm_level1", [](World& w, long frame) { tap_once(w, frame, 10, 180, 140); }}},
      {"board", {"rm_level1", [](World& w, long frame) { tap_once(w, frame, 10, 700, 320); }}},
      {"pause35", {"rm_level35", [](World& w, long frame) { tap_once(w, frame, 10, 180, 140); }}},
  };
  return s;
}

class Rig {
 public:
  explicit Rig(const Screen& screen)
      : screen_(screen),
        data_(GameData::load(CAROM_SOURCE_ASSETS, "")),
        art_(sdl::ArtTables::load(CAROM_SOURCE_ASSETS)),
        window_("carom bench", kDesktopWidth, kDesktopHeight,
                (std::filesystem::path(CAROM_SOURCE_ASSETS) / "icons" / "carom.png").string()),
        canvas_(window_.renderer(), art_, &std::cerr),
        audio_(data_->assets),
        system_(OsFamily::Linux, kDesktopWidth, kDesktopHeight),
        // Saves kept in memory: a benchmark leaves no records in the folder it runs in.
        ini_(IniStore::in_memory()),
        // As in the window: the effects over each frame.
        game_(*data_, Machine{.canvas = &canvas_, .audio = &audio_, .system = &system_, .ini = &ini_}, 1,
              HintProofs::none),
        world_(&game_.world()) {
    world_->start();
    while (world_->scene_name() != "rm_logo") frame();
    world_->go_to(screen.scene);
    while (world_->scene_name() != screen.scene) frame();
    for (long i = 0; i < kWarmFrames; ++i) frame();
    canvas_.record_into(&recording_);
    for (long i = 0; i < kRecordFrames; ++i) frame();
    canvas_.record_into(nullptr);
    if (std::getenv("CAROM_BENCH_CALLS")) {
      long n[8] = {}, scaled = 0;
      for (const auto& c : recording_.calls) {
        ++n[static_cast<int>(c.op)];
        if (c.op == sdl::DrawCall::Op::copy && !c.whole && (c.src.w != (int)c.dst.w || c.src.h != (int)c.dst.h)) ++scaled;
      }
      std::cerr << screen.scene << ": per frame clear " << n[0] / kRecordFrames << " fill " << n[1] / kRecordFrames << " copy "
                << n[2] / kRecordFrames << " (scaled " << scaled / kRecordFrames << ") copy_ex " << n[3] / kRecordFrames
                << " turned " << n[6] / kRecordFrames << " prepared copies "
                << (canvas_.copies() ? canvas_.copies()->bytes() : 0) << " bytes, the last frame from the still picture "
                << canvas_.still_calls() << " calls, kept in the window " << canvas_.kept_calls() << " calls";
      if (const auto* copies = canvas_.copies(); copies && copies->kept_turns()) {
        std::cerr << "; turns kept " << copies->kept_turns() << " (" << copies->kept_turn_bytes() << " bytes), made "
                  << copies->turns_made() << " in " << played_ << " frames";
      }
      std::cerr << "\n";
    }
  }

  // One frame of the game: input, the world's frame (drawing included) and the present.
  void frame() {
    screen_.drive(*world_, played_++);
    world_->step();
    world_->draw();
    SDL_RenderPresent(window_.renderer());
    SDL_PumpEvents();
  }
  // One recorded frame replayed alone, and the present.
  void floor_frame() {
    recording_.replay(window_.renderer(), replayed_++ % recording_.frames());
    SDL_RenderPresent(window_.renderer());
    SDL_PumpEvents();
  }
  std::string renderer() const { return window_.renderer_name(); }
  const sdl::SdlCanvas& canvas() const { return canvas_; }

 private:
  const Screen& screen_;
  std::unique_ptr<GameData> data_;
  sdl::ArtTables art_;
  sdl::GameWindow window_;
  sdl::SdlCanvas canvas_;
  FrameAudio audio_;
  sdl::SdlSystem system_;
  IniStore ini_;
  Game game_;
  World* world_;
  sdl::DrawRecording recording_;
  long played_ = 0;
  size_t replayed_ = 0;
};

sdl::Libraries* libraries() {
  static sdl::Libraries libs(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  return &libs;
}

Rig& rig(const std::string& name) {
  // The libraries first, so that they are closed after the rigs at exit.
  libraries();
  static std::map<std::string, std::unique_ptr<Rig>> rigs;
  auto& r = rigs[name];
  if (!r) {
    r = std::make_unique<Rig>(screens().at(name));
  }
  return *r;
}

template <bool kFloor>
void run(benchmark::State& state, const std::string& name) {
  Rig* r = nullptr;
  try {
    r = &rig(name);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  const bool trap = std::getenv("CAROM_BENCH_TRAP") != nullptr;
  const long before = g_allocations.load();
  for (auto _ : state) {
    g_trap = trap;
    if constexpr (kFloor) {
      r->floor_frame();
    } else {
      r->frame();
    }
    g_trap = false;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(r->renderer());
}

// The bare loop the window is held to: a window of the game's size that
// only clears and presents, as bench/floor/bare_window.cpp does.
void BM_BareLoop(benchmark::State& state) {
  libraries();
  static sdl::GameWindow window("carom bare", kDesktopWidth, kDesktopHeight,
                                (std::filesystem::path(CAROM_SOURCE_ASSETS) / "icons" / "carom.png").string());
  SDL_Renderer* renderer = window.renderer();
  const long before = g_allocations.load();
  for (auto _ : state) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_PumpEvents();
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before), benchmark::Counter::kAvgIterations);
  state.SetLabel(window.renderer_name());
}

void BM_DrawFloor(benchmark::State& state, const std::string& name) { run<true>(state, name); }
void BM_DrawGame(benchmark::State& state, const std::string& name) { run<false>(state, name); }

}  // namespace

int main(int argc, char** argv) {
  // Counted from the first allocation SDL makes.
  SDL_SetMemoryFunctions(counted_malloc, counted_calloc, counted_realloc, counted_free);
  // The floor of a screen runs before the game plays on: the recording's
  // textures are the ones the game had then.
  for (const char* name : {"menu", "map", "level35", "map_rest", "pause", "board", "pause35"}) {
    benchmark::RegisterBenchmark((std::string("BM_DrawFloor/") + name).c_str(), BM_DrawFloor, std::string(name))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("BM_DrawGame/") + name).c_str(), BM_DrawGame, std::string(name))
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_BareLoop", BM_BareLoop)->Unit(benchmark::kMicrosecond);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
