// The page's sound: Web Audio plays it (web/sound.js), decoding every sound
// once and mixing on the browser's own threads, so that the page's main
// thread does no sound work a frame. A browser without Web Audio, or one
// that cannot decode the sounds' files, gets SDL's mixer instead, as before.
#pragma once

#include <iosfwd>
#include <string>

#include "runtime/assets.h"
#include "runtime/device_audio.h"
#include "runtime/sdl/mixer_audio.h"
#include "runtime/voice_audio.h"

namespace carom {

// The voices of web/sound.js (Module.caromSound).
class PageVoices final : public VoicePlayer {
 public:
  bool open(const std::vector<SoundFile>& files) override;
  void start(int voice, const std::string& sound, bool loop, bool music) override;
  void stop(int voice) override;
  void pause(int voice) override;
  void resume(int voice) override;
  void set_volumes(int music, int effects) override;
  void hold(bool held) override;
};

class PageAudio final : public DeviceAudio {
 public:
  PageAudio(const Assets& assets, const std::string& asset_dir, std::ostream* log);

  // Web Audio where the browser plays the sounds' files, SDL's mixer elsewhere.
  void start() override;
  void set_suspended(bool suspended) override;

  void tick(long frame) override;
  void play(const std::string& sound, int priority, bool loop) override;
  void stop(const std::string& sound) override;
  bool playing(const std::string& sound) const override;
  void pause_all() override;
  void resume_all() override;
  void set_volumes(int music, int effects) override;

 private:
  enum class Way { undecided, voices, mixer };
  // Until the start both hear every call (neither sounds yet, but both keep
  // the time); then the one that plays.
  template <typename F>
  void each(F&& f) {
    if (way_ != Way::mixer) f(static_cast<DeviceAudio&>(voices_));
    if (way_ != Way::voices) f(static_cast<DeviceAudio&>(mixer_));
  }

  std::ostream* log_;
  PageVoices player_;
  VoiceAudio voices_;
  sdl::MixerAudio mixer_;
  Way way_ = Way::undecided;
};

}  // namespace carom
