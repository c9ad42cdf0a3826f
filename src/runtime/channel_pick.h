// Which channel a new sound takes, for the mixers that keep channels of
// their own (the window's, the page's): a free one, else the oldest of the
// lowest priority not above the new sound's, and never a looping one, so
// that an effect never silences the music.
#pragma once

#include <cstddef>
#include <vector>

namespace carom {

// `Channel` has `priority`, `loop` and `started` (the order of starts);
// `busy(i)` tells whether channel i sounds. -1: every channel holds
// something more important.
template <typename Channel, typename Busy>
int pick_channel(const std::vector<Channel>& channels, int priority, Busy&& busy) {
  const int n = static_cast<int>(channels.size());
  for (int c = 0; c < n; ++c) {
    if (!busy(c)) return c;
  }
  int best = -1;
  for (int c = 0; c < n; ++c) {
    const Channel& ch = channels[static_cast<size_t>(c)];
    if (ch.loop || ch.priority > priority) continue;
    const Channel* b = best < 0 ? nullptr : &channels[static_cast<size_t>(best)];
    if (!b || ch.priority < b->priority || (ch.priority == b->priority && ch.started < b->started)) best = c;
  }
  return best;
}

}  // namespace carom
