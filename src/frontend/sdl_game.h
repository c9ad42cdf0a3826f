// The game on SDL2, as the desktop window and the browser's page both play
// it: the window and its renderer, the art, sound, input and save folder
// wired to one game; the filter of the window's events (its own window only,
// the focusing click dropped, hidden and shown); the save notice; and the
// presence rule, so that no frame runs while the game is away. What stays in
// each entry point is its loop: the paced desktop loop (app/window_main.cpp),
// the page's animation frames (app/web_main.cpp).
#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "frontend/front_input.h"
#include "frontend/save_notice.h"
#include "game/data.h"
#include "game/game.h"
#include "game/presence.h"
#include "runtime/device_audio.h"
#include "runtime/ini.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/focus.h"
#include "runtime/sdl/input.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/sdl/system.h"
#include "runtime/sdl/window.h"

namespace carom {

struct SdlGameOptions {
  OsFamily os = OsFamily::Linux;
  int display_width = 720, display_height = 480;  // what the game is told
  double dpi = 0;  // the display's density; 0: the system family's usual one
  int window_width = 720, window_height = 480;    // the window's first size, in points
  std::string asset_dir;
  std::string data_dir;  // the save folder
  uint64_t seed = 1;
  HintProofs hints = HintProofs::threaded;
  editor::ProofService* level_proofs = nullptr;  // the platform's own Prove (Machine::level_proofs)
  sdl::MixerAudio::Start sound = sdl::MixerAudio::Start::now;
  // The sound, where the front end has its own (the page's); otherwise SDL's
  // mixer, started as `sound` says.
  std::function<std::unique_ptr<DeviceAudio>(const Assets&)> audio;
  bool fullscreen_keys = false;  // F11 and Alt+Enter toggle full screen (the desktop's)
  bool screenshot_key = false;   // F12 saves a screenshot (the desktop's)
  LinkHandOver* links = nullptr;  // the page's hand-over of links; the window keeps them in files
  bool files_later = false;  // the fonts', backdrops' and sounds' files may come after the start (the page's)
};

class SdlGame {
 public:
  // Throws AssetError or SdlError when the window, its renderer or the art cannot be made.
  SdlGame(const GameData& data, const SdlGameOptions& options);
  ~SdlGame();
  SdlGame(const SdlGame&) = delete;
  SdlGame& operator=(const SdlGame&) = delete;

  // Takes one event of the queue; false when the player closes the game.
  bool take(const SDL_Event& e);
  // Before each frame the loop would run, after the events: whether the game
  // is here (the sound is held while it is away) and what the frame is.
  Presence::Next next_frame();
  // Away and told: the loop may sleep until an event comes.
  bool resting() const { return presence_.resting(); }
  // One frame: the input gathered since the last one and the step; a frame
  // that is `shown` is drawn, with the save notice over it.
  void frame(bool shown = true);
  // Shows the frames drawn since the last present (after F12, saving it first).
  void present();
  // Says `text` in a band across the top of the view for `frames` frames
  // (in place of any band shown now).
  void tell(const std::string& text, int frames);
  // What the band says now ("" when none shows).
  std::string told() const { return shot_left_ > 0 ? shot_told_ : std::string(); }
  // Where the last screenshot went ("" before the first).
  const std::string& last_screenshot() const { return shot_file_; }

  World& world() { return game_->world(); }
  sdl::GameWindow& window() { return window_; }
  sdl::SdlCanvas& canvas() { return canvas_; }
  DeviceAudio& audio() { return *audio_; }
  IniStore& ini() { return ini_; }

 private:
  void screenshot();

  bool fullscreen_keys_;
  bool screenshot_key_;
  bool shot_asked_ = false;
  std::string shot_file_;
  std::string shot_told_;  // the band that says where it went
  int shot_left_ = 0;      // frames the band still shows
  sdl::ArtTables art_;
  sdl::GameWindow window_;
  sdl::SdlCanvas canvas_;
  sdl::FocusClicks focus_;
  std::unique_ptr<DeviceAudio> audio_;
  sdl::SdlSystem system_;
  IniStore ini_;
  FrontInput input_;  // mouse, fingers, keys and pads, through the game's focus ring
  SaveNotice notice_;
  Presence presence_;
  bool hidden_ = false;
  std::unique_ptr<Game> game_;
};

// Where the window build keeps the save file: the per-user preferences
// folder that SDL gives ("" when there is none).
std::string window_data_dir();

}  // namespace carom
