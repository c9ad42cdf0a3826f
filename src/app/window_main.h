// The game in a window on the desktop: SDL's events and the paced loop.
#pragma once

#include "game/cli.h"

namespace carom {

// Plays the game in a window until it ends or the window is closed. Returns
// the exit status.
int run_window(const CliOptions& cli, const char* argv0);

}  // namespace carom
