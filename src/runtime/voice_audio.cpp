/*
 * Decides which voice holds which channel and tells the player to start, pause, resume or stop it.
 * Time is counted in frames: tick sets the current frame, and a channel's end is measured against
 * it, without asking the player. The frame clock hears of each known sound and each stop or pause
 * even while the player is not open, so playing() answers the same with or without sound. A pause
 * by the game and a hold while it is away are separate flags, and a voice sounds only when neither
 * is set.
 */
#include "runtime/voice_audio.h"

#include <algorithm>
#include <filesystem>
#include <limits>
#include <ostream>

#include "runtime/channel_pick.h"

namespace carom {

namespace fs = std::filesystem;

namespace {
// Later than any frame reached, so a loop stays busy. Adding frames to it would overflow, which is
// why resume_all sets it anew for loops.
constexpr long kNever = std::numeric_limits<long>::max();
}  // namespace

VoiceAudio::VoiceAudio(const Assets& assets, std::string asset_dir, VoicePlayer& player, std::ostream* log)
    : clock_(assets), assets_(assets), asset_dir_(std::move(asset_dir)), player_(player), log_(log),
      channels_(kChannels) {}

// Tries once and repeats that answer afterwards. Volumes and a suspension set earlier were only
// remembered, so they are handed over here.
bool VoiceAudio::open() {
  if (tried_) return open_;
  tried_ = true;
  std::vector<SoundFile> files;
  for (const auto& [name, frames] : assets_.sound_frames) {
    std::error_code ec;
    for (const char* ext : {".ogg", ".wav"}) {
      const fs::path file = fs::path(asset_dir_) / "sounds" / (name + ext);
      if (!fs::is_regular_file(file, ec)) continue;
      const bool music = frames > kMusicFrames;
      // A sound of 300 frames is neither music nor short, so it is not kept decoded; one of 700 is
      // music and is kept.
      files.push_back({name, file.string(), music, music || frames <= kKeepFrames});
      break;
    }
  }
  open_ = player_.open(files);
  if (!open_) return false;
  player_.set_volumes(music_volume_, effects_volume_);
  if (suspended_) player_.hold(true);
  return true;
}

// A paused or held voice keeps its channel even when its end frame has passed.
bool VoiceAudio::busy(const Channel& c) const {
  return c.voice != 0 && (c.game_paused || c.held || c.end > frame_);
}

void VoiceAudio::tick(long frame) {
  frame_ = frame;
  clock_.tick(frame);
}

int VoiceAudio::pick_channel(int priority) const {
  return carom::pick_channel(channels_, priority, [&](int c) { return busy(channels_[static_cast<size_t>(c)]); });
}

void VoiceAudio::end(Channel& c) {
  // A voice whose time is up by the clock is left to sound out its last
  // samples; one cut short is stopped.
  if (busy(c)) player_.stop(c.voice);
  c = Channel{};
}

void VoiceAudio::begin(Channel& c, const std::string& sound, int priority, bool loop, bool music) {
  end(c);
  // Throws for a name the tables lack; play has already turned those away.
  const long length = assets_.sound_frames.at(sound);
  // Begun at frame 100 with a length of 30, a sound ends at 130 and is last busy at 129. Begun
  // while suspended, it is marked held at once.
  c = {next_voice_++, sound, priority, loop, ++starts_, loop ? kNever : frame_ + length, 0, false, suspended_};
  player_.start(c.voice, sound, loop, music);
  if (suspended_) player_.pause(c.voice);
}

void VoiceAudio::play(const std::string& sound, int priority, bool loop) {
  auto it = assets_.sound_frames.find(sound);
  if (it == assets_.sound_frames.end()) {
    // The insert succeeds only the first time, so each unknown name is logged once.
    if (log_ && unknown_.insert(sound).second) *log_ << "carom: no sound named \"" << sound << "\" to play\n";
    return;
  }
  clock_.play(sound, priority, loop);
  if (!open_) return;
  if (it->second > kMusicFrames) {
    begin(music_, sound, priority, loop, true);  // the music playing before gives way
    return;
  }
  const int c = pick_channel(priority);
  if (c < 0) return;  // every channel holds something more important
  begin(channels_[static_cast<size_t>(c)], sound, priority, loop, false);
}

void VoiceAudio::stop(const std::string& sound) {
  clock_.stop(sound);
  if (music_.voice && music_.sound == sound) end(music_);
  for (Channel& c : channels_) {
    if (c.voice && c.sound == sound) end(c);
  }
}

void VoiceAudio::pause_all() {
  clock_.pause_all();
  auto pause = [&](Channel& c) {
    // A second pause must not work out the remaining frames again, because the end frame stands
    // still while the clock runs on.
    if (!busy(c) || c.game_paused) return;
    c.game_paused = true;
    // With its end at 130, a sound paused at frame 110 has 20 frames left; resumed at 500, it ends
    // at 520.
    c.remaining = c.loop ? kNever : c.end - frame_;
    // A held voice is already paused in the player.
    if (!c.held) player_.pause(c.voice);
  };
  pause(music_);
  for (Channel& c : channels_) pause(c);
}

void VoiceAudio::resume_all() {
  clock_.resume_all();
  auto resume = [&](Channel& c) {
    if (!c.voice || !c.game_paused) return;
    c.game_paused = false;
    c.end = c.loop ? kNever : frame_ + c.remaining;
    if (!c.held) player_.resume(c.voice);
  };
  resume(music_);
  for (Channel& c : channels_) resume(c);
}

void VoiceAudio::set_suspended(bool suspended) {
  // Only a change goes further, so repeated calls do not pause or resume twice.
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (!open_) return;
  auto hold = [&](Channel& c) {
    if (!busy(c)) return;
    if (suspended) {
      c.held = true;
      if (!c.game_paused) player_.pause(c.voice);
      return;
    }
    if (!c.held) return;
    c.held = false;
    // The game's own pause outlasts the hold; resume_all will start this voice again.
    if (c.game_paused) return;
    // A sound whose time ran out while the game was away has ended.
    if (c.end > frame_) {
      player_.resume(c.voice);
    } else {
      player_.stop(c.voice);
      c = Channel{};
    }
  };
  if (suspended) {
    hold(music_);
    for (Channel& c : channels_) hold(c);
    player_.hold(true);
  } else {
    player_.hold(false);
    hold(music_);
    for (Channel& c : channels_) hold(c);
  }
}

// Kept even before the player is open, for open to pass on.
void VoiceAudio::set_volumes(int music, int effects) {
  music_volume_ = std::clamp(music, 0, 100);
  effects_volume_ = std::clamp(effects, 0, 100);
  if (open_) player_.set_volumes(music_volume_, effects_volume_);
}

std::vector<std::string> VoiceAudio::audible() const {
  std::vector<std::string> out;
  auto add = [&](const Channel& c) {
    if (busy(c) && !c.game_paused && !c.held) out.push_back(c.sound);
  };
  add(music_);
  for (const Channel& c : channels_) add(c);
  return out;
}

}  // namespace carom
