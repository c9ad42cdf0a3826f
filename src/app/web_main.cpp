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

#include "app/cli.h"
#include "app/headless_game.h"
#include "app/hints.h"
#include "app/save_notice.h"
#include "runtime/effects.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/focus.h"
#include "runtime/sdl/input.h"
#include "runtime/sdl/libraries.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/system.h"
#include "runtime/sdl/window.h"

using namespace carom;

namespace {

// Hands drawing on to the window's canvas while `shown`, and drops it
// otherwise: frames that the screen never shows are not drawn.
class ShownFrames final : public Canvas {
 public:
  explicit ShownFrames(Canvas& to) : to_(to) {}
  bool shown = true;

  void scene(const std::string& name) override { to_.scene(name); }
  void begin_frame(const View& view, int scene_width, int scene_height) override {
    if (shown) to_.begin_frame(view, scene_width, scene_height);
  }
  void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha, Colour blend) override {
    if (shown) to_.sprite(s, frame, x, y, xscale, yscale, angle, alpha, blend);
  }
  void text(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
            double alpha) override {
    if (shown) to_.text(font, text, x, y, colour, align, alpha);
  }
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override {
    if (shown) to_.rect(x1, y1, x2, y2, colour, alpha);
  }
  void end_frame() override {
    if (shown) to_.end_frame();
  }

 private:
  Canvas& to_;
};

constexpr double kFrameMs = 1000.0 / kFrameRate;
// After a stall this long (a hidden tab, a slow device) the game goes on from
// where it was instead of racing through the frames it missed.
constexpr double kMaxBehindMs = 250;

class WebGame {
 public:
  WebGame(const GameData& data, const CliOptions& cli, const std::string& asset_dir, int display_w, int display_h)
      : art_(sdl::ArtTables::load(asset_dir)),
        window_("carom", display_w, display_h, (std::filesystem::path(asset_dir) / "icons" / "carom.png").string()),
        canvas_(window_.renderer(), art_, &std::cerr),
        effects_(data.assets),
        effects_canvas_(canvas_, effects_, events_, [this] { return world_ ? world_->frame() : 0L; }),
        shown_(effects_canvas_),
        audio_(data.assets, asset_dir, &std::cerr),
        system_(cli.os, display_w, display_h),
        ini_(cli.data_dir, &std::cerr),
        // The page has no threads of its own: a hint is proven inside the
        // request (a few milliseconds; the search round a failed one, rarer, longer).
        hints_(data, ProofSetting{cli.os, display_w, display_h}, false) {
    // The save folder lives in memory and is written back to the browser's
    // storage after every save.
    ini_.on_change([] {
      EM_ASM({
        if (Module.saveProgress) Module.saveProgress();
      });
    });
    const Platform p{.canvas = &shown_, .audio = &audio_, .system = &system_, .ini = &ini_, .hints = &hints_, .events = &events_};
    world_ = std::make_unique<World>(data.kinds, data.assets, data.scenes, p, cli.seed_or_random());
    world_->settings = data.settings;
    fit_canvas();
    std::cout << "carom: drawing with " << window_.renderer_name() << std::endl;
    world_->start();
  }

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

    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) take(e);
    fit_canvas();

    // A hidden or unfocused page runs no frames, as a phone suspends an app:
    // the game hears of it first, in one more frame (a level in play pauses
    // itself), and goes on where it was when the page is back.
    const bool away = hidden_ || !focus_.focused();
    audio_.set_suspended(away);
    if (away && told_) {
      dropped_ms_ += due_;
      due_ = 0;
      return true;
    }
    if (away) {
      world_->push_focus_lost();
      told_ = true;
      due_ = std::max(due_, kFrameMs);
    } else {
      told_ = false;
    }

    // A little slack, so that a screen of exactly 60 Hz whose frames come a
    // hair early still runs one game frame in each.
    const int steps = static_cast<int>(std::floor((due_ + 0.5) / kFrameMs));
    due_ -= steps * kFrameMs;
    for (int i = 0; i < steps && !world_->ended(); ++i) {
      if (i == 0) input_.deliver(*world_);
      shown_.shown = i == steps - 1;
      world_->step();
      notice_.frame(ini_.unsaved(), shown_, world_->view());
    }
    shown_.shown = true;
    if (steps > 0) SDL_RenderPresent(window_.renderer());
    frames_ += steps;
    if (steps > 0) {
      EM_ASM({
        Module.caromFrames = $0;
        Module.caromDroppedMs = $1;  // time the game let pass without frames
        if (Module.onFrames) Module.onFrames($0);
      }, static_cast<double>(frames_), dropped_ms_);
    }
    return !world_->ended();
  }

 private:
  void take(const SDL_Event& e) {
    const bool ours = e.type != SDL_WINDOWEVENT || e.window.windowID == window_.id();
    if (ours && focus_.swallow(e)) return;  // the focusing click: no part of the game sees it
    if (e.type == SDL_WINDOWEVENT) {
      if (ours && e.window.event == SDL_WINDOWEVENT_HIDDEN) hidden_ = true;
      if (ours && e.window.event == SDL_WINDOWEVENT_SHOWN) hidden_ = false;
      return;
    }
    input_.take(e, canvas_.map(), window_.size());
  }

  // The canvas fills the page, in device pixels.
  void fit_canvas() {
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    const double ratio = emscripten_get_device_pixel_ratio();
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_.window(), &ww, &wh);
    if (w > 0 && h > 0 && (w != ww || h != wh || ratio != ratio_)) {
      ratio_ = ratio;
      SDL_SetWindowSize(window_.window(), w, h);
    }
  }

  sdl::ArtTables art_;
  sdl::GameWindow window_;
  sdl::SdlCanvas canvas_;
  EventLog events_;
  Effects effects_;
  EffectsCanvas effects_canvas_;  // the effects over each frame
  ShownFrames shown_;             // only the frames the screen shows
  sdl::FocusClicks focus_;
  sdl::MixerAudio audio_;
  sdl::SdlSystem system_;
  IniStore ini_;
  sdl::InputMapper input_;
  SaveNotice notice_;
  HintProver hints_;
  std::unique_ptr<World> world_;
  bool hidden_ = false, told_ = false;
  double last_ = -1, due_ = 0, ratio_ = 0, dropped_ms_ = 0;
  long frames_ = 0;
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
    g_libraries = std::make_unique<sdl::Libraries>(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    g_game = std::make_unique<WebGame>(*g_data, *cli, asset_dir, cli->display_width, cli->display_height);
  } catch (const std::exception& e) {
    return cannot_start(e.what(), 1);
  }
  emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
  return 0;
}
