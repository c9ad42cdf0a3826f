// The frame clock of sounds: whether a sound is playing is decided by its
// length in frames from the sound table, so that the game behaves alike with
// and without a sound card. The headless platform plays by it, and the
// window's mixer keeps time by it.
#pragma once

#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/platform.h"

namespace carom {

struct PlayedSound {
  long frame;
  std::string sound;
  int priority;
  bool loop;
};

// Each sound plays for its length in frames (from the sound table); a looping
// one until stopped. Pausing holds the remaining frames.
class FrameAudio final : public Audio {
 public:
  // Room for the sounds of a busy stretch of play, so that playing one
  // seldom needs memory of its own.
  explicit FrameAudio(const Assets& assets) : assets_(assets) {
    voices_.reserve(16);
    played_.reserve(64);
  }
  void tick(long frame) override;
  void play(const std::string& sound, int priority, bool loop) override;
  void stop(const std::string& sound) override;
  bool playing(const std::string& sound) const override;
  void pause_all() override;
  void resume_all() override;

  std::vector<std::string> playing_names() const;
  std::vector<std::string> paused_names() const;
  // Every start since the last call.
  std::vector<PlayedSound> take_played();

 private:
  struct Voice {
    std::string sound;
    long end;        // first frame in which it no longer plays (loop: never)
    long remaining;  // frames left while paused
    bool loop, paused;
  };
  void expire();
  const Assets& assets_;
  long frame_ = 0;
  std::vector<Voice> voices_;
  std::vector<PlayedSound> played_;
};

}  // namespace carom
