// Sound effects as every part of the game plays them: only while sound is on,
// once, at priority 1.
#pragma once

#include "runtime/world.h"

namespace carom {

inline constexpr int kEffectPriority = 1;
inline constexpr int kMusicPriority = 0;

// A sound of the game, named by handle as kinds are: a misspelt handle does
// not compile, and every name of the table below is checked against the
// sound table when the game's data loads.
struct SoundName {
  const char* name;
};

namespace sounds {
inline constexpr SoundName bgmusic{"snd_bgmusic"};
inline constexpr SoundName buttonclick{"snd_buttonclick"};
inline constexpr SoundName ballbounce{"snd_ballbounce"};
inline constexpr SoundName ballkill{"snd_ballkill"};
inline constexpr SoundName collect{"snd_collect"};
inline constexpr SoundName level_complete{"snd_levelComplete"};
inline constexpr SoundName logo{"snd_logo"};
// Every handle above; a new sound goes here too.
inline constexpr SoundName all[] = {bgmusic, buttonclick, ballbounce, ballkill, collect, level_complete, logo};
}  // namespace sounds

inline void play_sound(World& w, SoundName sound, int priority, bool loop) {
  w.audio().play(sound.name, priority, loop);
}
inline void stop_sound(World& w, SoundName sound) { w.audio().stop(sound.name); }

// Plays an effect when sound is on.
inline void play_effect(World& w, SoundName sound) {
  if (w.flags.sound_on) play_sound(w, sound, kEffectPriority, false);
}

// Plays an effect when sound is on and it is not already playing.
inline void play_effect_once(World& w, SoundName sound) {
  if (w.flags.sound_on && !w.audio().playing(sound.name)) play_sound(w, sound, kEffectPriority, false);
}

// Starts the music, looped, when sound is on and it is not playing already.
inline void start_music(World& w) {
  if (w.flags.sound_on && !w.audio().playing(sounds::bgmusic.name)) play_sound(w, sounds::bgmusic, kMusicPriority, true);
}

// The button click.
inline void click(World& w) { play_effect(w, sounds::buttonclick); }

}  // namespace carom
