// Object kinds that several screens share: the dimmer and the board (the
// pause menu's and the settings overlay's), and the home button (the pause
// menu's and the level map's). Their handles, their drawing depths and their
// registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
inline constexpr KindTag blackscreen{"blackscreen"};  // the dimmer
inline constexpr KindTag pausemenu{"pausemenu"};      // the board
inline constexpr KindTag homebutton{"homebutton"};
}  // namespace kinds

// Drawing depths of what stands over a scene: the dimmer, then a board, and
// on top the board's buttons and stars.
inline constexpr int kDimmerDepth = -100;
inline constexpr int kBoardDepth = -110;
inline constexpr int kBoardPartDepth = -120;

void register_common_kinds(Registry& r);

}  // namespace carom
