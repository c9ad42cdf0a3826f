// The game without a window: the world on the headless platform. The runner,
// the tests, the benchmarks and the level solver all play through this.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "game/data.h"
#include "game/game.h"
#include "runtime/headless/headless.h"
#include "runtime/ini.h"

namespace carom {

struct HeadlessOptions {
  OsFamily os = OsFamily::Linux;
  int display_width = 720, display_height = 480;
  double dpi = 0;  // the display's density; 0: the system family's usual one
  std::string data_dir;  // empty: the save file lives in memory only
  uint64_t seed = 1;
  bool record_texts = true;   // false: no canvas (the solver)
  std::ostream* log = nullptr;  // where a failing save says so
  std::string system_language;        // what the system is taken to ask for
  bool system_reduced_motion = false;
  bool hints = false;  // hints proven inside the request (the runner); off for copies and tools
  bool records = true;  // false: wins and launches keep no records (Settings::keep_records)
};

class HeadlessGame {
 public:
  // The game runs on the data's scenes, which it shares with every other
  // game: `data` must outlive it.
  HeadlessGame(const GameData& data, const HeadlessOptions& options);
  HeadlessGame(const HeadlessGame&) = delete;
  HeadlessGame& operator=(const HeadlessGame&) = delete;
  // A copy of the game as it stands (its world, sounds, save file and
  // adverts), which goes on by itself: many shots from one launch frame.
  std::unique_ptr<HeadlessGame> copy() const;
  // The same, made in the storage of `spent` (a game done with, copied from
  // this one or another) where it can: many shots one after the other.
  std::unique_ptr<HeadlessGame> copy(std::unique_ptr<HeadlessGame> spent) const;
  World& world() { return game_->world(); }
  headless::FrameAudio& audio() { return audio_; }
  headless::RecordingCanvas& canvas() { return canvas_; }
  // The events of the last frames; the effects of the recorded frame are drawn from them.
  const EventLog& events() const { return game_->events(); }
  // The simulated service on phone builds; nullptr on desktop builds.
  headless::SimulatedAds* ads() { return ads_.get(); }
  IniStore& ini() { return ini_; }
  // The pad and the focus ring; the runner's keys and pad go through it.
  Navigator& navigator() { return game_->navigator(); }
  // Starts the game in rm_start.
  void start() { world().start(); }
  // Steps frames, each drawn into the recording (when it records) as the
  // window would show it.
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      game_->step();
      world().draw();
    }
  }
  // Steps one frame without drawing it, for a caller that knows nobody looks
  // at it (a frame that leaves its scene is drawn all the same, while its
  // scene stands). draw_last() then draws the last frame if it is not drawn
  // yet; the game must not have been changed in between.
  void step_undrawn() { game_->step(); }
  void draw_last() { world().draw(); }

 private:
  HeadlessGame(const HeadlessGame& from, std::vector<std::unique_ptr<Instance>> spare);
  Machine machine();
  long frame() const { return game_ ? game_->world().frame() : 0L; }

  headless::FrameAudio audio_;
  headless::RecordingCanvas canvas_;
  headless::FixedSystem system_;
  std::unique_ptr<headless::SimulatedAds> ads_;
  IniStore ini_;
  bool record_texts_;
  std::unique_ptr<Game> game_;
};

}  // namespace carom
