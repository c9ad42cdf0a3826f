// The game shell's object kinds: their handles, and their registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
inline constexpr KindTag screencontrol{"screencontrol"};
inline constexpr KindTag logocontrol{"logocontrol"};
inline constexpr KindTag logo{"logo"};
inline constexpr KindTag logoflash{"logoflash"};
inline constexpr KindTag allcomplete{"allcomplete"};
}  // namespace kinds

void register_shell_kinds(Registry& r);

}  // namespace carom
