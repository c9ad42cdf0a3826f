/*
 * Keeps sound time by counting frames, without a device. Each start adds a voice with the frame at
 * which it ends, and tick() moves the clock on and drops the voices that are over. Whether a voice
 * sounds is judged against that clock. Starts are also logged until take_played() collects them.
 */
#include "runtime/frame_audio.h"

#include <algorithm>
#include <limits>

namespace carom {

constexpr long kNever = std::numeric_limits<long>::max();

void FrameAudio::tick(long frame) {
  frame_ = frame;
  expire();
}

void FrameAudio::expire() {
  // A paused voice's end may already lie behind the clock, so it must not count here.
  std::erase_if(voices_, [&](const Voice& v) { return !v.paused && v.end <= frame_; });
}

void FrameAudio::play(const std::string& sound, int priority, bool loop) {
  // A sound the tables do not have is not there to play (the game names its
  // sounds by handle, checked when the data loads).
  auto it = assets_.sound_frames.find(sound);
  if (it == assets_.sound_frames.end()) return;
  const long length = it->second;
  // A sound of 30 frames started at frame 100 still plays at 129 and is over at 130. Starting it
  // again adds a second voice.
  voices_.push_back({sound, loop ? kNever : frame_ + length, 0, loop, false});
  played_.push_back({frame_, sound, priority, loop});
}

void FrameAudio::stop(const std::string& sound) {
  std::erase_if(voices_, [&](const Voice& v) { return v.sound == sound; });
}

bool FrameAudio::playing(const std::string& sound) const {
  return std::any_of(voices_.begin(), voices_.end(),
                     [&](const Voice& v) { return v.sound == sound && !v.paused && v.end > frame_; });
}

void FrameAudio::pause_all() {
  for (auto& v : voices_) {
    if (v.paused || v.end <= frame_) continue;
    v.paused = true;
    v.remaining = v.loop ? kNever : v.end - frame_;
  }
}

void FrameAudio::resume_all() {
  for (auto& v : voices_) {
    if (!v.paused) continue;
    v.paused = false;
    // Paused at 110 with its end at 130, a voice keeps 20 frames and, resumed at 500, ends at 520.
    // Loops get kNever back, since adding the clock to it would overflow.
    v.end = v.loop ? kNever : frame_ + v.remaining;
  }
}

namespace {
void add_unique(std::vector<std::string>& out, const std::string& s) {
  if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
}
}  // namespace

std::vector<std::string> FrameAudio::playing_names() const {
  std::vector<std::string> out;
  for (const auto& v : voices_) {
    if (!v.paused && v.end > frame_) add_unique(out, v.sound);
  }
  return out;
}

std::vector<std::string> FrameAudio::paused_names() const {
  std::vector<std::string> out;
  for (const auto& v : voices_) {
    if (v.paused) add_unique(out, v.sound);
  }
  return out;
}

std::vector<PlayedSound> FrameAudio::take_played() {
  // The list keeps its room for the sounds to come.
  std::vector<PlayedSound> out(played_.begin(), played_.end());
  played_.clear();
  return out;
}

}  // namespace carom
