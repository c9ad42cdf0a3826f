// The game's scenes that its code goes to, named by handle as kinds are: a
// misspelt handle does not compile, and every one is in the scene order
// (shell/scenes.h), whose files must all load, so a name without its scene
// file stops the start-up with that name.
#pragma once

namespace carom {

struct SceneName {
  const char* name;
};

namespace scenes {
inline constexpr SceneName start{"rm_start"};
inline constexpr SceneName logo{"rm_logo"};
inline constexpr SceneName menu{"rm_menu"};
inline constexpr SceneName level_map{"rm_LevelSelection"};
inline constexpr SceneName all_complete{"rm_allcomplete"};
}  // namespace scenes

}  // namespace carom
