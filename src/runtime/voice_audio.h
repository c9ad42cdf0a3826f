// Sound through a player of voices outside the game's code (the page's Web
// Audio, which decodes and mixes on the browser's own threads). What plays
// where is decided here, by the window mixer's rules: whether a sound is
// playing is the frame clock's (runtime/frame_audio.h); every effect has a
// channel of its own, and when all are taken a new one takes the oldest of
// no higher priority, never a looping one; the music (a sound longer than
// kMusicFrames) plays beside the channels, one at a time. The player only
// starts, pauses, resumes and stops voices of decoded sounds.
#pragma once

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

#include "runtime/assets.h"
#include "runtime/device_audio.h"
#include "runtime/frame_audio.h"

namespace carom {

// A sound's file, as the player is handed it.
struct SoundFile {
  std::string sound;
  std::string path;
  bool music = false;  // plays beside the channels
  bool keep = true;    // kept decoded once it has stopped (false: a long one, given back)
};

class VoicePlayer {
 public:
  virtual ~VoicePlayer() = default;
  // Opens the player with the sounds it is to play; false when it cannot
  // play them here (the caller then plays them another way, or not at all).
  virtual bool open(const std::vector<SoundFile>& files) = 0;
  // Voice numbers are new with every start. A voice the player no longer has
  // (it has sounded to its end) is passed by.
  virtual void start(int voice, const std::string& sound, bool loop, bool music) = 0;
  virtual void stop(int voice) = 0;
  // Paused where it is; resumed from there.
  virtual void pause(int voice) = 0;
  virtual void resume(int voice) = 0;
  // The player's volumes, in per cent: the music, and every other sound.
  virtual void set_volumes(int music, int effects) = 0;
  // The whole player held (the game away), or let go.
  virtual void hold(bool held) = 0;
};

class VoiceAudio final : public DeviceAudio {
 public:
  // Sounds are read from `asset_dir`/sounds/<name>.ogg (or .wav). `log` gets
  // the one message about a sound the tables lack.
  VoiceAudio(const Assets& assets, std::string asset_dir, VoicePlayer& player, std::ostream* log);

  // Opens the player, once; false when it cannot play here (then the game
  // plays silent, unless the caller plays another way: it says which).
  bool open();
  void start() override { open(); }
  void set_suspended(bool suspended) override;

  void tick(long frame) override;
  void play(const std::string& sound, int priority, bool loop) override;
  void stop(const std::string& sound) override;
  bool playing(const std::string& sound) const override { return clock_.playing(sound); }
  void pause_all() override;
  void resume_all() override;
  void set_volumes(int music, int effects) override;

  bool is_open() const { return open_; }
  // Sounds that the player sounds now (not paused or held), for tests.
  std::vector<std::string> audible() const;

  static constexpr int kChannels = 16;
  // Sounds longer than this are music.
  static constexpr int kMusicFrames = 600;
  // Sounds longer than this (the logo's), and not music, are given back by
  // the player once they stop; the shorter ones stay decoded.
  static constexpr int kKeepFrames = 120;

 private:
  struct Channel {
    int voice = 0;  // 0: none
    std::string sound;
    int priority = 0;
    bool loop = false;
    long started = 0;    // order of starts, to find the oldest
    long end = 0;        // the first frame it no longer sounds (a loop: never)
    long remaining = 0;  // frames left while the game has it paused
    bool game_paused = false, held = false;
  };
  bool busy(const Channel& c) const;
  int pick_channel(int priority) const;
  void begin(Channel& c, const std::string& sound, int priority, bool loop, bool music);
  void end(Channel& c);

  FrameAudio clock_;
  const Assets& assets_;
  std::string asset_dir_;
  VoicePlayer& player_;
  std::ostream* log_;
  bool tried_ = false, open_ = false, suspended_ = false;
  int music_volume_ = 100, effects_volume_ = 100;
  long frame_ = 0, starts_ = 0;
  int next_voice_ = 1;
  std::set<std::string> unknown_;  // sounds asked for that the tables lack, told once
  Channel music_;
  std::vector<Channel> channels_;
};

}  // namespace carom
