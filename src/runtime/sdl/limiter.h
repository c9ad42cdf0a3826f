// The last stage of the sound mix. The mixer adds the channels up at a
// quarter of their level, so that several loud sounds at once still fit in
// 16 bits; the limiter brings the sum back up to full level and, where sounds
// pile up past its ceiling, turns the whole mix down at once and lets it come
// back over a few hundredths of a second. A sound alone plays as loud as it
// was made; the mix never reaches full scale, so it never clips.
#pragma once

#include <cstddef>
#include <cstdint>

namespace carom::sdl {

class Limiter {
 public:
  static constexpr int kMakeup = 4;         // undoes the mixer's quarter level
  static constexpr int kCeiling = 28000;    // the loudest sample it lets out (of 32767)
  static constexpr double kRelease = 0.0015;  // how fast the gain comes back, a frame at a time

  // Samples interleaved, `channels` to a frame, changed in place.
  void process(int16_t* samples, size_t frames, int channels);
  double gain() const { return gain_; }

 private:
  double gain_ = 1;
};

}  // namespace carom::sdl
