/*
 * Keeps a frame clock and an SDL_mixer device side by side: play, stop, pause and resume are
 * passed to the clock, which answers whether a sound is playing, and then to the device if it is
 * open. start() opens the device, hooks in the limiter and sorts the sound files into streams and
 * effects, which are decoded at their first play. An entry of channels_ outlives its sound, so it
 * counts only while busy() is true for that channel. A sound is heard only while neither the
 * game's pause nor the suspension holds it.
 */
#include "runtime/sdl/mixer_audio.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <ostream>

#include "runtime/channel_pick.h"

namespace carom::sdl {

namespace fs = std::filesystem;

namespace {

// The sound libraries say a lot on standard error while they look for a
// device; the game says what matters itself, once.
class QuietStderr {
 public:
  // Flushes first so that text already buffered still reaches the real standard error; if dup
  // fails, descriptor 2 stays as it was, since it could not be put back.
  QuietStderr() {
    std::fflush(stderr);
    saved_ = dup(2);
    const int null = open("/dev/null", O_WRONLY);
    if (saved_ >= 0 && null >= 0) dup2(null, 2);
    if (null >= 0) close(null);
  }
  ~QuietStderr() {
    // What was written meanwhile must go to /dev/null, so it is flushed before descriptor 2 is put
    // back.
    std::fflush(stderr);
    if (saved_ >= 0) {
      dup2(saved_, 2);
      close(saved_);
    }
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

MixerAudio::MixerAudio(const Assets& assets, const std::string& asset_dir, std::ostream* log, Start when)
    : clock_(assets), assets_(assets), asset_dir_(asset_dir), log_(log), channels_(kChannels) {
  if (when == Start::now) start();
}

void MixerAudio::start() {
  if (tried_) return;
  tried_ = true;
  {
    // Lives only in this block, so that the message below still shows when the log is standard
    // error.
    QuietStderr quiet;
    audio_started_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    open_ = audio_started_ && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  if (!open_) {
    if (log_) *log_ << "carom: no audio device (" << SDL_GetError() << "); playing without sound\n";
    return;
  }
  Mix_AllocateChannels(kChannels);
  // Every channel and the music mix at a quarter of their level; the limiter
  // brings the sum back up without letting it clip. Only for the 16-bit mix
  // asked for; another one the device insists on mixes as it comes.
  int rate = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&rate, &format, &channels) && format == AUDIO_S16SYS &&
      Mix_RegisterEffect(MIX_CHANNEL_POST, &MixerAudio::limit, nullptr, this)) {
    limiting_ = true;
    mix_channels_ = channels;
    Mix_Volume(-1, MIX_MAX_VOLUME / Limiter::kMakeup);
    Mix_VolumeMusic(MIX_MAX_VOLUME / Limiter::kMakeup);
  }
  // Replaces the plain levels just set with the player's, including those chosen before the device
  // was open.
  apply_volumes();
  for (const auto& [name, frames] : assets_.sound_frames) {
    for (const char* ext : {".ogg", ".wav"}) {
      const fs::path file = fs::path(asset_dir_) / "sounds" / (name + ext);
      if (!fs::is_regular_file(file)) continue;
      // Long sounds (the music) are read from the file as they play, not
      // decoded whole into memory.
      if (frames > kStreamFrames) {
        if (Mix_Music* m = Mix_LoadMUS(file.string().c_str())) {
          streams_[name] = m;
        } else if (log_) {
          *log_ << "carom: cannot read " << file.string() << ": " << Mix_GetError() << "\n";
        }
      } else {
        files_[name] = file.string();
      }
      break;
    }
  }
}

void MixerAudio::limit(int, void* stream, int len, void* self) {
  auto& mixer = *static_cast<MixerAudio*>(self);
  // len counts bytes: 4096 of them in stereo are 4096 / (2 × 2) = 1024 frames.
  const size_t frames = static_cast<size_t>(len) / (sizeof(int16_t) * static_cast<size_t>(mixer.mix_channels_));
  mixer.limiter_.process(static_cast<int16_t*>(stream), frames, mixer.mix_channels_);
}

// The limiter goes first because it works on this object from the audio thread; channels and music
// stop before their data is freed, and the device closes before its subsystem.
MixerAudio::~MixerAudio() {
  if (open_) {
    if (limiting_) Mix_UnregisterAllEffects(MIX_CHANNEL_POST);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, chunk] : chunks_) {
      if (chunk) Mix_FreeChunk(chunk);
    }
    for (auto& [name, m] : streams_) Mix_FreeMusic(m);
    Mix_CloseAudio();
  }
  if (audio_started_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::set_volumes(int music, int effects) {
  music_volume_ = std::clamp(music, 0, 100);
  effects_volume_ = std::clamp(effects, 0, 100);
  apply_volumes();
}

void MixerAudio::apply_volumes() {
  if (!open_) return;
  // The player's share of the level the mix runs at (a quarter of it under the limiter).
  const int full = limiting_ ? MIX_MAX_VOLUME / Limiter::kMakeup : MIX_MAX_VOLUME;
  // With the limiter, full is 128 / 4 = 32, so 50 per cent sets 16.
  Mix_VolumeMusic(music_volume_ * full / 100);
  Mix_Volume(-1, effects_volume_ * full / 100);
}

// Mix_Playing also counts a paused channel, so a paused sound keeps its channel entry valid.
bool MixerAudio::busy(int c) const { return open_ && Mix_Playing(c) != 0; }

bool MixerAudio::music_playing() const { return open_ && Mix_PlayingMusic() != 0; }

void MixerAudio::tick(long frame) {
  clock_.tick(frame);
  if (!long_chunks_.empty()) give_back_long_sounds();
}

size_t MixerAudio::decoded_sounds() const {
  size_t n = 0;
  for (const auto& [name, c] : chunks_) n += c != nullptr;
  return n;
}

Mix_Chunk* MixerAudio::chunk(const std::string& sound) {
  if (auto it = chunks_.find(sound); it != chunks_.end()) return it->second;
  auto file = files_.find(sound);
  if (file == files_.end()) return nullptr;
  Mix_Chunk* c = Mix_LoadWAV(file->second.c_str());
  if (!c && log_) *log_ << "carom: cannot read " << file->second << ": " << Mix_GetError() << "\n";
  chunks_[sound] = c;  // an unreadable sound is not tried again
  // 256 KiB is about 1.5 seconds of 16-bit stereo at 44100 Hz.
  if (c && c->alen > kKeepBytes) long_chunks_.push_back(sound);
  return c;
}

void MixerAudio::give_back_long_sounds() {
  for (auto it = long_chunks_.begin(); it != long_chunks_.end();) {
    bool sounding = false;
    for (int c = 0; c < kChannels && !sounding; ++c) {
      sounding = busy(c) && channels_[static_cast<size_t>(c)].sound == *it;
    }
    if (sounding) {
      ++it;
      continue;
    }
    // Both containers drop the sound together, so each name in long_chunks_ has a chunk to find
    // and chunk() never hands out a freed one.
    auto chunk = chunks_.find(*it);
    Mix_FreeChunk(chunk->second);
    chunks_.erase(chunk);  // read again when it plays again
    it = long_chunks_.erase(it);
  }
}

int MixerAudio::pick_channel(int priority) const {
  return carom::pick_channel(channels_, priority, [&](int c) { return busy(c); });
}

void MixerAudio::play(const std::string& sound, int priority, bool loop) {
  if (!assets_.sound_frames.count(sound)) {
    if (log_ && unknown_.insert(sound).second) *log_ << "carom: no sound named \"" << sound << "\" to play\n";
    return;
  }
  clock_.play(sound, priority, loop);
  // Without a device the clock alone plays the sound; start() does not take up sounds begun
  // earlier.
  if (!open_) return;
  if (auto m = streams_.find(sound); m != streams_.end()) {
    // Mix_PlayMusic takes 1 for playing once, where Mix_PlayChannel below takes 0, the number of
    // repeats.
    if (Mix_PlayMusic(m->second, loop ? -1 : 1) < 0) return;
    music_ = {sound, priority, loop, ++starts_, false, suspended_};
    if (suspended_) Mix_PauseMusic();
    return;
  }
  // Picked before decoding, so a sound that finds no channel costs no file reading.
  const int c = pick_channel(priority);
  if (c < 0) return;  // every channel holds something more important
  Mix_Chunk* sound_chunk = chunk(sound);
  if (!sound_chunk) return;
  // Halted only now, so an unreadable sound cuts nothing off.
  Mix_HaltChannel(c);
  if (Mix_PlayChannel(c, sound_chunk, loop ? -1 : 0) < 0) return;
  Channel& ch = channels_[static_cast<size_t>(c)];
  // A sound begun during a suspension starts out held, so set_suspended(false) finds it and lets
  // it go.
  ch = {sound, priority, loop, ++starts_, false, suspended_};
  if (suspended_) Mix_Pause(c);
}

void MixerAudio::stop(const std::string& sound) {
  clock_.stop(sound);
  if (music_playing() && music_.sound == sound) Mix_HaltMusic();
  for (int c = 0; c < kChannels; ++c) {
    if (busy(c) && channels_[static_cast<size_t>(c)].sound == sound) Mix_HaltChannel(c);
  }
  if (!long_chunks_.empty()) give_back_long_sounds();
}

void MixerAudio::pause_all() {
  clock_.pause_all();
  if (music_playing() && !music_.game_paused) {
    music_.game_paused = true;
    Mix_PauseMusic();
  }
  for (int c = 0; c < kChannels; ++c) {
    Channel& ch = channels_[static_cast<size_t>(c)];
    if (!busy(c) || ch.game_paused) continue;
    ch.game_paused = true;
    Mix_Pause(c);
  }
}

void MixerAudio::resume_all() {
  clock_.resume_all();
  if (music_playing() && music_.game_paused) {
    music_.game_paused = false;
    // While the suspension still holds the music only the game's flag is cleared, and
    // set_suspended(false) resumes it later.
    if (!music_.held) Mix_ResumeMusic();
  }
  for (int c = 0; c < kChannels; ++c) {
    Channel& ch = channels_[static_cast<size_t>(c)];
    if (!busy(c) || !ch.game_paused) continue;
    ch.game_paused = false;
    if (!ch.held) Mix_Resume(c);
  }
}

// The clock is not told, so its ticks go on counting for the game while the device is silent. On
// return a held sound resumes if the clock still has it playing and is halted otherwise; one the
// game paused stays paused until resume_all().
void MixerAudio::set_suspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (music_playing()) {
    if (suspended) {
      music_.held = true;
      Mix_PauseMusic();
    } else if (music_.held) {
      music_.held = false;
      if (!music_.game_paused) {
        if (clock_.playing(music_.sound)) {
          Mix_ResumeMusic();
        } else {
          Mix_HaltMusic();
        }
      }
    }
  }
  for (int c = 0; c < kChannels; ++c) {
    Channel& ch = channels_[static_cast<size_t>(c)];
    if (!busy(c)) continue;
    if (suspended) {
      ch.held = true;
      Mix_Pause(c);
    } else if (ch.held) {
      ch.held = false;
      if (ch.game_paused) continue;
      // A sound whose time ran out while the window was away has ended.
      if (clock_.playing(ch.sound)) {
        Mix_Resume(c);
      } else {
        Mix_HaltChannel(c);
      }
    }
  }
}

std::vector<std::string> MixerAudio::audible() const {
  std::vector<std::string> out;
  if (music_playing() && Mix_PausedMusic() == 0) out.push_back(music_.sound);
  for (int c = 0; c < kChannels; ++c) {
    if (busy(c) && Mix_Paused(c) == 0) out.push_back(channels_[static_cast<size_t>(c)].sound);
  }
  return out;
}

}  // namespace carom::sdl
