// Sound through SDL2_mixer. Whether a sound is playing means the same as in
// the headless build: the frame clock of the sound table decides it (a
// sound plays for its length in frames unless stopped or paused), so the
// game behaves alike with and without a sound card. The mixer follows:
// every sound has a channel of its own; when all are taken a new sound
// takes the oldest one of no higher priority, and never a looping one, so
// that an effect never silences the music. The music itself (any sound
// longer than kStreamFrames) plays from its file beside the channels.
// Looping sounds loop inside the mixer, sample by sample, without a gap.
//
// With no audio device the game runs silent and says so once.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runtime/device_audio.h"
#include "runtime/frame_audio.h"
#include "runtime/sdl/limiter.h"
#include "runtime/platform.h"

namespace carom::sdl {

class MixerAudio final : public DeviceAudio {
 public:
  enum class Start { now, later };
  // Opens the audio device, now or at `start()` (the window starts its
  // sound once the first frame is shown); until then sounds are silent,
  // though they play for the game. A sound of the table is read from
  // `asset_dir`/sounds/<name>.ogg (or .wav) when it first plays; long ones
  // (over kKeepBytes decoded) are given back once they have stopped. `log`
  // gets the one message about a missing device or an unreadable sound.
  MixerAudio(const Assets& assets, const std::string& asset_dir, std::ostream* log, Start when = Start::now);
  void start() override;
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  void tick(long frame) override;
  void play(const std::string& sound, int priority, bool loop) override;
  void stop(const std::string& sound) override;
  bool playing(const std::string& sound) const override { return clock_.playing(sound); }
  void pause_all() override;
  void resume_all() override;
  void set_volumes(int music, int effects) override;
  int music_volume() const { return music_volume_; }
  int effects_volume() const { return effects_volume_; }

  void set_suspended(bool suspended) override;
  bool suspended() const { return suspended_; }

  bool has_device() const { return open_; }
  // Channels that are sounding now (not paused), for tests.
  std::vector<std::string> audible() const;

  static constexpr int kChannels = 16;
  // Sounds longer than this (the music) play from their file as a stream,
  // beside the channels.
  static constexpr int kStreamFrames = 600;
  // Decoded sounds larger than this are given back once they stop sounding
  // (the logo's, the level's end); shorter effects stay for the next time.
  static constexpr Uint32 kKeepBytes = 256u << 10;
  // Sounds decoded now, for tests.
  size_t decoded_sounds() const;

 private:
  struct Channel {
    std::string sound;
    int priority = 0;
    bool loop = false;
    long started = 0;  // order of starts, to find the oldest
    bool game_paused = false, held = false;
  };
  // The limiter as the mix's last step, on the audio device's thread.
  static void limit(int channel, void* stream, int len, void* self);
  int pick_channel(int priority) const;
  Mix_Chunk* chunk(const std::string& sound);
  void give_back_long_sounds();
  void apply_volumes();
  bool busy(int channel) const;
  bool music_playing() const;

  Limiter limiter_;  // touched by the audio thread only, once the mix runs
  bool limiting_ = false;
  int mix_channels_ = 2;  // samples to a frame of the mix

  FrameAudio clock_;
  const Assets& assets_;
  std::string asset_dir_;
  std::ostream* log_;
  bool tried_ = false;          // start() has run
  bool audio_started_ = false;  // the SDL audio subsystem
  bool open_ = false;           // the device
  bool suspended_ = false;
  int music_volume_ = 100, effects_volume_ = 100;  // per cent
  long starts_ = 0;
  std::map<std::string, std::string> files_;    // the effects' files, by sound
  std::map<std::string, Mix_Chunk*> chunks_;     // decoded; nullptr: unreadable
  std::vector<std::string> long_chunks_;         // decoded and over kKeepBytes
  std::map<std::string, Mix_Music*> streams_;
  std::set<std::string> unknown_;                // sounds asked for that the tables lack, told once
  Channel music_;  // the stream playing
  std::vector<Channel> channels_;
};

}  // namespace carom::sdl
