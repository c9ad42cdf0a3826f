// The sound of a front end that plays through a real device (the window's
// mixer, the page's Web Audio): the game's Audio, and what the front end
// asks of it besides.
#pragma once

#include "runtime/platform.h"

namespace carom {

class DeviceAudio : public Audio {
 public:
  // Opens the device, once (the front ends do so after the first frame is
  // shown); until then sounds are silent, though they play for the game.
  virtual void start() = 0;
  // While the game is away (the window or the page has lost its focus or is
  // hidden) every sound is held; afterwards what was playing goes on, and
  // what the game paused stays paused.
  virtual void set_suspended(bool suspended) = 0;
};

}  // namespace carom
