#include "shell/scenes.h"

#include "runtime/flags.h"

namespace carom {

std::string level_scene(int level) { return "rm_level" + std::to_string(level); }

std::vector<std::string> scene_order() {
  std::vector<std::string> names = {kStartScene, "rm_logo", "rm_menu", "rm_LevelSelection"};
  for (int n = 1; n <= kLevels; ++n) names.push_back(level_scene(n));
  names.push_back("rm_allcomplete");
  return names;
}

}  // namespace carom
