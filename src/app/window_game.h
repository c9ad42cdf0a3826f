// The game in a window (SDL2), and the runner's `shot`, which draws the last
// frame with the same renderer into a PNG with no window at all.
#pragma once

#include <string>

#include "app/cli.h"
#include "app/runner.h"

namespace carom {

// Plays the game in a window until it ends or the window is closed. Returns
// the exit status.
int run_window(const CliOptions& cli, const char* argv0);

// The runner's `shot FILE`: the last frame at the port's size.
ShotFn make_shot(const std::string& asset_dir);

// Where the window build keeps the save file: the per-user preferences
// folder that SDL gives ("" when there is none).
std::string window_data_dir();

}  // namespace carom
