// What a player sets once and keeps: the sound's volumes, sound on or off,
// calmer effects, the size of the text and the language. The settings board
// of the menu changes them and they are kept in a file of their own beside the
// save; the front ends read them to mix, draw and size what they show.
#pragma once

#include <string>

namespace carom {

struct Preferences {
  int music_volume = 100;        // per cent, 0 … 100
  int effects_volume = 100;      // per cent, 0 … 100
  bool sound_on = true;          // what the shared flag `sound` starts at
  bool reduced_motion = false;   // no trail, no fades; bursts and sparkles as short still marks
  int text_size = 100;           // per cent: 100, 125 or 150
  std::string language = "en";   // a language of the game's own (common/languages.h)
  bool operator==(const Preferences&) const = default;
};

// How a frame is to be drawn, as the preferences say; the world tells its
// canvas at the start of every frame.
struct DrawStyle {
  double text_scale = 1;
  bool reduced_motion = false;
  bool operator==(const DrawStyle&) const = default;
};

inline DrawStyle draw_style(const Preferences& p) { return {p.text_size / 100.0, p.reduced_motion}; }

}  // namespace carom
