#include "app/window_game.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <iostream>
#include <memory>
#include <optional>

#include "app/headless_game.h"
#include "app/replays.h"
#include "level/completion.h"
#include "shell/scenes.h"
#include "app/save_notice.h"
#include "runtime/sdl/art.h"
#include "runtime/effects.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/focus.h"
#include "runtime/sdl/input.h"
#include "runtime/sdl/libraries.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/offscreen.h"
#include "runtime/sdl/system.h"
#include "runtime/sdl/window.h"
#include "shell/fitting.h"

namespace carom {

namespace fs = std::filesystem;

std::string window_data_dir() {
  char* p = SDL_GetPrefPath("", "carom");
  if (!p) return "";
  std::string dir = p;
  SDL_free(p);
  if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

namespace {

// The display the game is told: on desktop systems 720 × 480, as the game's
// fitting takes it; on phones the screen itself, unless given.
void display_size(const CliOptions& cli, int& w, int& h) {
  if (cli.display_given) {
    w = cli.display_width;
    h = cli.display_height;
    return;
  }
  w = kDesktopWidth;
  h = kDesktopHeight;
  SDL_DisplayMode mode;
  if (!is_desktop(cli.os) && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
    w = mode.w;
    h = mode.h;
  }
}

double steady_seconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool is_fullscreen_key(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

class WindowGame {
 public:
  // The window opens at the largest whole multiple of the display that fits the screen.
  WindowGame(const GameData& data, const CliOptions& cli, const std::string& asset_dir, const std::string& data_dir,
             int display_w, int display_h, int zoom)
      : art_(sdl::ArtTables::load(asset_dir)),
        window_("carom", display_w * zoom, display_h * zoom, (fs::path(asset_dir) / "icons" / "carom.png").string()),
        canvas_(window_.renderer(), art_, &std::cerr),
        effects_(data.assets),
        effects_canvas_(canvas_, effects_, events_, [this] { return world_ ? world_->frame() : 0L; }),
        audio_(data.assets, asset_dir, &std::cerr, sdl::MixerAudio::Start::later),
        system_(cli.os, display_w, display_h),
        ini_(data_dir, &std::cerr),
        hints_(data, ProofSetting{cli.os, display_w, display_h}, true) {
    if (!window_.dropped_renderer().empty()) {
      std::cerr << "carom: GL would draw on the processor here (" << window_.dropped_renderer()
                << "); drawing with SDL's software renderer (CAROM_RENDERER=accelerated uses GL all the same)\n";
    }
    const Platform p{
        .canvas = &effects_canvas_, .audio = &audio_, .system = &system_, .ini = &ini_, .hints = &hints_, .events = &events_};
    world_ = std::make_unique<World>(data.kinds, data.assets, data.scenes, p, cli.seed_or_random());
    world_->settings = data.settings;
  }

  void watch_first(const Replay& r, const std::string& note) {
    replay_ = r;
    replay_note_ = note;
  }

  // While the window is unfocused, hidden or minimised the game runs no
  // frames, as a phone suspends an app, and goes on where it was when the
  // window is back. The game hears of the loss first, in one more frame (a
  // level in play pauses itself), and the click that brings the focus back
  // is dropped.
  int run() {
    // CAROM_MEASURE_FRAMES=N (for the start-up benchmark): N frames, then
    // quit; the moment of the first present is told on the steady clock.
    const char* m = std::getenv("CAROM_MEASURE_FRAMES");
    const long measure = m ? std::atol(m) : 0;
    long presented = 0;
    world_->start();
    sdl::FramePacer pacer(kFrameRate);
    bool replay_asked = false;
    bool hidden = false;
    bool told = false;  // the game has been told of this absence
    SDL_Event e;
    while (!world_->ended()) {
      const bool away = hidden || !focus_.focused();
      bool have = away && told ? SDL_WaitEventTimeout(&e, 1000) == 1 : SDL_PollEvent(&e) == 1;
      while (have) {
        if (e.type == SDL_QUIT) return 0;
        const bool ours = e.type != SDL_WINDOWEVENT || e.window.windowID == window_.id();
        if (ours && focus_.swallow(e)) {
          // the focusing click: no part of the game sees it
        } else if (e.type == SDL_WINDOWEVENT && ours) {
          switch (e.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN: hidden = true; break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED: hidden = false; break;
            default: break;
          }
        } else if (is_fullscreen_key(e)) {
          window_.toggle_fullscreen();
        } else {
          input_.take(e, canvas_.map(), window_.size());
        }
        have = SDL_PollEvent(&e) == 1;
      }
      const bool now_away = hidden || !focus_.focused();
      audio_.set_suspended(now_away);
      if (now_away && told) continue;
      if (now_away) {
        world_->push_focus_lost();
        told = true;
      } else if (told) {
        told = false;
        pacer.restart();
      }
      input_.deliver(*world_);
      // A replay to watch: its level once start-up has fitted the display.
      if (replay_ && !replay_asked && world_->scene_name() == "rm_logo") {
        replay_asked = true;
        watch_replay(*world_, *replay_, replay_note_);
        world_->go_to(level_scene(replay_->level));
      }
      world_->step();
      notice_.frame(ini_.unsaved(), canvas_, world_->view());
      SDL_RenderPresent(window_.renderer());
      if (++presented == 1) {
        if (measure > 0) {
          // To the microsecond: the clock counts from the machine's start.
          std::cerr << "carom: first frame presented at " << std::fixed << std::setprecision(6) << steady_seconds()
                    << "\n";
        }
        // The sound device and the sounds only once the window shows something.
        audio_.start();
      }
      if (measure > 0 && presented >= measure) return 0;
      if (!now_away) pacer.wait();
    }
    return 0;
  }

 private:
  sdl::ArtTables art_;
  sdl::GameWindow window_;
  sdl::SdlCanvas canvas_;
  EventLog events_;
  Effects effects_;
  EffectsCanvas effects_canvas_;  // the effects over each frame
  sdl::FocusClicks focus_;
  sdl::MixerAudio audio_;
  sdl::SdlSystem system_;
  IniStore ini_;
  HintProver hints_;  // proves on threads of its own; the world only looks at the answers
  sdl::InputMapper input_;
  SaveNotice notice_;
  std::unique_ptr<World> world_;
  std::optional<Replay> replay_;  // --replay FILE: played once start-up is done
  std::string replay_note_;
};

}  // namespace

int run_window(const CliOptions& cli, const char* argv0) {
  const std::string asset_dir = find_asset_dir(argv0);
  std::optional<Replay> replay;
  if (!cli.replay.empty()) {
    replay = read_replay_file(cli.replay, std::cerr);
    if (!replay) return 2;
  }
  const auto data = GameData::load_or_say(asset_dir, cli.scene_dir, "carom", std::cerr);
  if (!data) return 1;
  // Touches come as touches only; the phone's Back button as a key.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  // The click that focuses the window does not act on the game.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "0");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  try {
    sdl::Libraries libraries(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // With no display SDL falls back on drawing in memory; a window nobody
    // sees is no use, unless that was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      std::cerr << "carom: no display to open a window on (carom --headless runs without one)\n";
      return 1;
    }
    int dw = 0, dh = 0;
    display_size(cli, dw, dh);
    std::string data_dir = cli.data_dir;
    if (data_dir.empty()) data_dir = window_data_dir();
    if (data_dir.empty()) data_dir = default_data_dir();
    WindowGame game(*data, cli, asset_dir, data_dir, dw, dh, sdl::window_zoom(dw, dh));
    if (replay) {
      std::string note;
      if (replay_shows_here(*data, *replay, cli.os, dw, dh, note)) {
        if (!note.empty()) std::cerr << "carom: the replay " << cli.replay << ": " << note << "\n";
        game.watch_first(*replay, note);
      } else {
        std::cerr << "carom: the replay " << cli.replay << " was "
                  << replay_differences(*replay, data->settings.version, dw, dh)
                  << ", and it does not win here: it cannot be shown as it was\n";
      }
    }
    return game.run();
  } catch (const AssetError& e) {
    std::cerr << "carom: " << e.what() << "\n";
    return 1;
  } catch (const sdl::SdlError& e) {
    std::cerr << "carom: " << e.what() << "\n";
    return 1;
  }
}

ShotFn make_shot(const std::string& asset_dir) {
  // The renderer starts at the first shot, so that scripts without one never need SDL.
  auto renderer = std::make_shared<std::unique_ptr<sdl::Offscreen>>();
  return [renderer, asset_dir](HeadlessGame& game, const std::string& file, std::string& error) {
    try {
      if (!*renderer) *renderer = std::make_unique<sdl::Offscreen>(asset_dir, &std::cerr);
    } catch (const std::exception& e) {
      error = std::string("cannot draw: ") + e.what();
      return false;
    }
    const headless::RecordingCanvas& last = game.canvas();
    const View& view = last.drawn() ? last.view() : game.world().view();
    const sdl::Image image = (*renderer)->draw(view.port[0] + view.port[2], view.port[1] + view.port[3], [&](Canvas& c) {
      if (last.drawn()) {
        last.replay(c);
      } else {  // no frame has run yet: the bare scene
        c.scene(game.world().scene_name());
        c.begin_frame(view, game.world().scene_width(), game.world().scene_height());
        c.end_frame();
      }
    });
    return sdl::write_png(image, file, error);
  };
}

}  // namespace carom
