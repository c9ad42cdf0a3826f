/*
 * Lists the scene names by position: level n stands at n + 3, so rm_level1 is at 4 and the closing
 * screen at 64.
 */
#include "shell/scenes.h"

#include "runtime/flags.h"

namespace carom {

std::string level_scene(int level) { return "rm_level" + std::to_string(level); }

std::vector<std::string> scene_order() {
  std::vector<std::string> names = {scenes::start.name, scenes::logo.name, scenes::menu.name, scenes::level_map.name};
  for (int n = 1; n <= kLevels; ++n) names.push_back(level_scene(n));
  names.push_back(scenes::all_complete.name);
  return names;
}

}  // namespace carom
