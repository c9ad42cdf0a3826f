// Sound effects as every part of the game plays them: only while sound is on,
// once, at priority 1.
#pragma once

#include <string>

#include "runtime/world.h"

namespace carom {

inline constexpr int kEffectPriority = 1;
inline constexpr int kMusicPriority = 0;

// Plays an effect when sound is on.
inline void play_effect(World& w, const std::string& sound) {
  if (w.flags.sound_on) w.audio().play(sound, kEffectPriority, false);
}

// Plays an effect when sound is on and it is not already playing.
inline void play_effect_once(World& w, const std::string& sound) {
  if (w.flags.sound_on && !w.audio().playing(sound)) w.audio().play(sound, kEffectPriority, false);
}

// Starts the music, looped, when sound is on and it is not playing already.
inline void start_music(World& w) {
  if (w.flags.sound_on && !w.audio().playing("snd_bgmusic")) w.audio().play("snd_bgmusic", kMusicPriority, true);
}

// The button click.
inline void click(World& w) { play_effect(w, "snd_buttonclick"); }

}  // namespace carom
