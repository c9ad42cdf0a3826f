#include "app/window_main.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <optional>

#include "frontend/sdl_game.h"
#include "frontend/window_place.h"
#include "game/level_option.h"
#include "game/replays.h"
#include "runtime/sdl/libraries.h"
#include "shell/fitting.h"

namespace carom {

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

// The paced loop: 60 frames a second. While the game rests (away and told)
// the loop sleeps until an event comes, and the pacing starts afresh when
// the game is back.
// A replay given on the command line is watched once start-up has fitted
// the display (the logo's scene has begun).
int play(SdlGame& game, const std::optional<Replay>& replay, const std::string& note) {
  // CAROM_MEASURE_FRAMES=N (for the start-up benchmark): N frames, then
  // quit; the moment of the first present is told on the steady clock.
  const char* m = std::getenv("CAROM_MEASURE_FRAMES");
  const long measure = m ? std::atol(m) : 0;
  long presented = 0;
  game.world().start();
  sdl::FramePacer pacer(kFrameRate);
  bool replay_asked = false;
  SDL_Event e;
  while (!game.world().ended()) {
    bool have = game.resting() ? SDL_WaitEventTimeout(&e, 1000) == 1 : SDL_PollEvent(&e) == 1;
    while (have) {
      if (!game.take(e)) return 0;
      have = SDL_PollEvent(&e) == 1;
    }
    const Presence::Next next = game.next_frame();
    if (next == Presence::Next::none) continue;
    if (next == Presence::Next::back) pacer.restart();
    if (replay && !replay_asked && game.world().scene_name() == "rm_logo") {
      replay_asked = true;
      start_watching(game.world(), *replay, note);
    }
    game.frame();
    game.present();
    if (++presented == 1) {
      if (measure > 0) {
        // To the microsecond: the clock counts from the machine's start.
        std::cerr << "carom: first frame presented at " << std::fixed << std::setprecision(6) << steady_seconds()
                  << "\n";
      }
      // The sound device and the sounds only once the window shows something.
      game.audio().start();
    }
    if (measure > 0 && presented >= measure) return 0;
    if (next != Presence::Next::last) pacer.wait();
  }
  return 0;
}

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
    sdl::Libraries libraries(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    // With no display SDL falls back on drawing in memory; a window nobody
    // sees is no use, unless that was asked for.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
      std::cerr << "carom: no display to open a window on (carom --headless runs without one)\n";
      return 1;
    }
    SdlGameOptions o;
    o.os = cli.os;
    display_size(cli, o.display_width, o.display_height);
    o.dpi = cli.dpi;
    // The window opens at the largest whole multiple of the display that fits the screen.
    const int zoom = sdl::window_zoom(o.display_width, o.display_height);
    o.window_width = o.display_width * zoom;
    o.window_height = o.display_height * zoom;
    o.asset_dir = asset_dir;
    o.data_dir = cli.data_dir;
    if (o.data_dir.empty()) o.data_dir = window_data_dir();
    if (o.data_dir.empty()) o.data_dir = default_data_dir();
    o.seed = cli.seed_or_random();
    o.hints = HintProofs::threaded;  // the world only looks at the answers
    o.sound = sdl::MixerAudio::Start::later;
    o.fullscreen_keys = true;
    o.screenshot_key = true;
    SdlGame game(*data, o);
    // Where the player left the window, on a screen that is still there.
    if (auto place = load_window_place(game.ini())) game.window().restore(*place);
    open_level_option(game.world(), cli.level_file, std::cerr);
    if (!game.window().dropped_renderer().empty()) {
      std::cerr << "carom: GL would draw on the processor here (" << game.window().dropped_renderer()
                << "); drawing with SDL's software renderer (CAROM_RENDERER=accelerated uses GL all the same)\n";
    }
    std::string note;
    if (replay && !replay_shows_here(*data, *replay, cli.os, o.display_width, o.display_height, note, &game.world())) {
      std::cerr << "carom: the replay " << cli.replay << " was "
                << replay_differences(*replay, data->settings.version, o.display_width, o.display_height)
                << ", and it does not win here: it cannot be shown as it was\n";
      replay.reset();
    } else if (replay && !note.empty()) {
      std::cerr << "carom: the replay " << cli.replay << ": " << note << "\n";
    }
    const int status = play(game, replay, note);
    save_window_place(game.ini(), game.window().place());
    return status;
  } catch (const AssetError& e) {
    std::cerr << "carom: " << e.what() << "\n";
    return 1;
  } catch (const sdl::SdlError& e) {
    std::cerr << "carom: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace carom
