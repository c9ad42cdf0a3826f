// carom in the browser: the window front end's pieces (SDL2 renderer, mixer,
// input) driven by the browser's animation frames. The page (web/index.html)
// gives the command line: the display, the system family, the save folder.
//
// The game runs 60 frames a second whatever the screen's refresh rate: each
// animation frame runs the game frames that are due by then (none, one or a
// few) and shows only the last of them.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "editor/editor_screen.h"
#include "game/cli.h"
#include "game/data.h"
#include "frontend/sdl_game.h"
#include "runtime/sdl/libraries.h"

using namespace carom;

namespace {

constexpr double kFrameMs = 1000.0 / kFrameRate;
// After a stall this long (a hidden tab, a slow device) the game goes on from
// where it was instead of racing through the frames it missed.
constexpr double kMaxBehindMs = 250;

// The page's loop around the SDL front end: the animation frames, the
// canvas that fills the page, and the save written back to the browser.
class WebGame {
 public:
  WebGame(const GameData& data, const CliOptions& cli, const std::string& asset_dir)
      : game_(data, options(cli, asset_dir)) {
    // The save folder lives in memory and is written back to the browser's
    // storage after every save.
    game_.ini().on_change([] {
      EM_ASM({
        if (Module.saveProgress) Module.saveProgress();
      });
    });
    fit_canvas();
    std::cout << "carom: drawing with " << game_.window().renderer_name() << std::endl;
    open_shared_level();
    game_.world().start();
  }

  // Whether the page manages to keep the save folder in the browser's storage.
  void saves_kept(bool ok) { game_.ini().set_written_back(ok); }

  // One animation frame of the browser at `now` (milliseconds). Returns
  // false when the game has ended.
  bool frame(double now) {
    if (last_ < 0) {
      last_ = now;
      due_ = kFrameMs;  // the first animation frame shows the first game frame
    }
    due_ += now - last_;
    last_ = now;
    if (due_ > kMaxBehindMs) {
      dropped_ms_ += due_ - kFrameMs;
      due_ = kFrameMs;
    }

    // The page has no way to close the game: a quit event is not its to take.
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) game_.take(e);
    fit_canvas();

    const Presence::Next next = game_.next_frame();
    if (next == Presence::Next::none) {
      dropped_ms_ += due_;
      due_ = 0;
      return true;
    }
    if (next == Presence::Next::last) due_ = std::max(due_, kFrameMs);  // the game hears of it in one more frame

    // A little slack, so that a screen of exactly 60 Hz whose frames come a
    // hair early still runs one game frame in each.
    const int steps = static_cast<int>(std::floor((due_ + 0.5) / kFrameMs));
    due_ -= steps * kFrameMs;
    for (int i = 0; i < steps && !game_.world().ended(); ++i) game_.frame(i == steps - 1);
    if (steps > 0) game_.present();
    // The sound device and the sounds once the page has shown the game's
    // first frame: the browser's audio takes a good part of a start.
    if (frames_ > 0 && !sound_started_) {
      game_.audio().start();
      sound_started_ = true;
    }
    frames_ += steps;
    if (steps > 0) {
      // The scene's name only when it changes: a frame's own work on the
      // page is kept to a few numbers.
      const std::string& scene = game_.world().scene_name();
      const bool new_scene = scene != told_scene_;
      if (new_scene) told_scene_ = scene;
      EM_ASM({
        Module.caromFrames = $0;
        Module.caromDroppedMs = $1;  // time the game let pass without frames
        if ($2) Module.caromScene = UTF8ToString($2);
        if (Module.onFrames) Module.onFrames($0);
      }, static_cast<double>(frames_), dropped_ms_, new_scene ? scene.c_str() : nullptr);
    }
    return !game_.world().ended();
  }

 private:
  static SdlGameOptions options(const CliOptions& cli, const std::string& asset_dir) {
    SdlGameOptions o;
    o.os = cli.os;
    o.display_width = o.window_width = cli.display_width;
    o.display_height = o.window_height = cli.display_height;
    o.dpi = cli.dpi;
    o.asset_dir = asset_dir;
    o.data_dir = cli.data_dir;
    o.seed = cli.seed_or_random();
    // The page has no threads of its own: a hint is proven inside the
    // request (a few milliseconds; the search round a failed one, rarer, longer).
    o.hints = HintProofs::inside;
    o.sound = sdl::MixerAudio::Start::later;
    return o;
  }

  // A level shared as a link (#play=... or #edit=... in the page's address)
  // opens once the game is up; a bad one is said on the console and the game
  // goes on without it.
  void open_shared_level() {
    const int n = EM_ASM_INT({ return lengthBytesUTF8(location.hash || String()); });
    if (n <= 0) return;
    if (static_cast<size_t>(n) > editor::kMaxLevelBytes * 2) {
      std::cerr << "carom: the link's level: the link is too long for a level\n";
      return;
    }
    std::string hash(static_cast<size_t>(n) + 1, '\0');
    EM_ASM({ stringToUTF8(location.hash || String(), $0, $1); }, hash.data(), n + 1);
    hash.resize(static_cast<size_t>(n));
    if (const std::string why = editor::open_level(game_.world(), hash); !why.empty()) {
      std::cerr << "carom: the link's level: " << why << "\n";
    }
  }

  // The canvas fills the page, in device pixels: looked at when the page
  // says that its size or density may have changed (and at the start).
  void fit_canvas() {
    if (!EM_ASM_INT({
          if (Module.caromResized === false) return 0;
          if (Module.caromResized === undefined) {
            const again = () => { Module.caromResized = true; };
            addEventListener('resize', again);
            // A new density (the page zoomed, moved to another screen) may leave the size in CSS pixels as it was.
            (function watch() {
              matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => { again(); watch(); }, { once: true });
            })();
          }
          Module.caromResized = false;
          return 1;
        })) {
      return;
    }
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    const double ratio = emscripten_get_device_pixel_ratio();
    int ww = 0, wh = 0;
    SDL_Window* window = game_.window().window();
    SDL_GetWindowSize(window, &ww, &wh);
    if (w > 0 && h > 0 && (w != ww || h != wh || ratio != ratio_)) {
      ratio_ = ratio;
      SDL_SetWindowSize(window, w, h);
    }
  }

  SdlGame game_;
  double last_ = -1, due_ = 0, ratio_ = 0, dropped_ms_ = 0;
  long frames_ = 0;
  bool sound_started_ = false;
  std::string told_scene_;
};

std::unique_ptr<GameData> g_data;
std::unique_ptr<sdl::Libraries> g_libraries;
std::unique_ptr<WebGame> g_game;

EM_BOOL on_animation_frame(double now, void*) {
  if (g_game && g_game->frame(now)) return EM_TRUE;
  EM_ASM({
    if (Module.gameEnded) Module.gameEnded();
  });
  return EM_FALSE;
}

// Says on the page why the game cannot start, and gives the exit status.
int cannot_start(const std::string& why, int status) {
  std::cerr << "carom: " << why << "\n";
  EM_ASM({
    if (Module.cannotStart) Module.cannotStart(UTF8ToString($0));
  }, why.c_str());
  return status;
}

}  // namespace

// The phone's Back button (the page turns the browser's back navigation into
// a call here): a press and a release of the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// The page tells whether the browser's storage takes the saves (1) or
// refuses them (0): while it refuses, the game says that progress cannot be
// saved, as the window does when the disk refuses.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_saves_kept(int ok) {
  if (g_game) g_game->saves_kept(ok != 0);
}

int main(int argc, char** argv) {
  std::string error;
  auto cli = parse_cli(argc, argv, error);
  if (!cli) return cannot_start(error, 2);
  const std::string asset_dir = "/assets";
  g_data = GameData::load_or_say(asset_dir, "", "carom", std::cerr);
  if (!g_data) return cannot_start("the game's data is damaged", 1);
  // The browser's WebGL draws with the graphics card or, failing that, with
  // the browser's own rasteriser, which is still faster than SDL's software
  // renderer: no need to ask which it is.
  setenv("CAROM_RENDERER", "accelerated", 0);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  try {
    g_libraries = std::make_unique<sdl::Libraries>(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    g_game = std::make_unique<WebGame>(*g_data, *cli, asset_dir);
  } catch (const std::exception& e) {
    return cannot_start(e.what(), 1);
  }
  emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
  return 0;
}
