/*
 * Scales interleaved 16-bit samples frame by frame with one gain kept between calls, so a block
 * starts at the gain the last one left and the channels of a frame keep their balance.
 */
#include "runtime/sdl/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace carom::sdl {

void Limiter::process(int16_t* samples, size_t frames, int channels) {
  for (size_t f = 0; f < frames; ++f) {
    int16_t* frame = samples + f * static_cast<size_t>(channels);
    int peak = 0;
    for (int c = 0; c < channels; ++c) peak = std::max(peak, std::abs(static_cast<int>(frame[c])));
    const double loud = static_cast<double>(peak) * kMakeup;
    // A peak of 14000 gives 56000 and so a gain of 0.5; the factor 4 × 0.5 makes it 28000.
    const double wanted = loud > kCeiling ? kCeiling / loud : 1.0;
    // Down at once, so no sample passes the ceiling; up again slowly.
    gain_ = wanted < gain_ ? wanted : gain_ + (wanted - gain_) * kRelease;
    if (gain_ > wanted) gain_ = wanted;
    const double k = kMakeup * gain_;
    for (int c = 0; c < channels; ++c) {
      const double v = std::clamp(frame[c] * k, -static_cast<double>(kCeiling), static_cast<double>(kCeiling));
      frame[c] = static_cast<int16_t>(std::lround(v));
    }
  }
}

}  // namespace carom::sdl
