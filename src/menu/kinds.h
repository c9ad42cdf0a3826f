// The main menu's object kinds: their handles, and their registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
inline constexpr KindTag menuTitle{"menuTitle"};
inline constexpr KindTag playButton{"playButton"};
inline constexpr KindTag settings{"settings"};
inline constexpr KindTag creditButton{"creditButton"};
inline constexpr KindTag instructButton{"instructButton"};
inline constexpr KindTag menuball{"menuball"};
inline constexpr KindTag platform{"platform"};
inline constexpr KindTag checkboxso{"checkboxso"};  // sound on and off
inline constexpr KindTag checkboxsa{"checkboxsa"};  // erase the progress
inline constexpr KindTag closeButton{"closeButton"};
inline constexpr KindTag reset{"reset"};            // the notice that progress was erased
inline constexpr KindTag hoverBoard{"hoverBoard"};
inline constexpr KindTag prefsButton{"prefsButton"};  // opens the player's settings board
inline constexpr KindTag prefsBoard{"prefsBoard"};
}  // namespace kinds

void register_menu_kinds(Registry& r);

}  // namespace carom
