// Every object kind of the game, by subsystem. Each subsystem registers its
// own kinds in its kinds.cpp.
#pragma once

#include "runtime/registry.h"

namespace carom {

void register_shell_kinds(Registry& r);        // src/shell
void register_level_kinds(Registry& r);        // src/level
void register_levelselect_kinds(Registry& r);  // src/levelselect
void register_menu_kinds(Registry& r);         // src/menu
void register_ads_kinds(Registry& r);          // src/ads

// All kinds, with their contacts resolved.
Registry game_kinds();

}  // namespace carom
