// The order of the game's 65 scenes: rm_start first, then the logo, the menu,
// the level map, the sixty levels in a row and the closing screen.
#pragma once

#include <string>
#include <vector>

#include "common/scene_names.h"

namespace carom {

inline constexpr const char* kStartScene = scenes::start.name;

std::vector<std::string> scene_order();
std::string level_scene(int level);  // rm_level1 … rm_level60

}  // namespace carom
