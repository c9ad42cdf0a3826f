// The runner's `shot`, which draws the last frame with the window's renderer
// into a PNG with no window at all.
#pragma once

#include <string>

#include "runner/runner.h"

namespace carom {

// The runner's `shot FILE`: the last frame at the port's size.
ShotFn make_shot(const std::string& asset_dir);

}  // namespace carom
