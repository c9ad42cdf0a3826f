// The object kinds of a level: their handles, and their registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
// Aiming and the ball.
inline constexpr KindTag arrow_ball{"arrow_ball"};
inline constexpr KindTag touch{"touch"};
inline constexpr KindTag ball{"ball"};
// The frame of a level.
inline constexpr KindTag whitebar{"whitebar"};    // top bar
inline constexpr KindTag whitebar2{"whitebar2"};  // bottom bar
inline constexpr KindTag exitbar{"exitbar"};
inline constexpr KindTag blackbar{"blackbar"};    // left bar
inline constexpr KindTag bounce_brick{"bounce_brick"};
// Hazards.
inline constexpr KindTag kill_brick{"kill_brick"};
inline constexpr KindTag heli{"heli"};
inline constexpr KindTag circle{"circle"};
inline constexpr KindTag skull_jaw{"skull_jaw"};
inline constexpr KindTag static_hazard{"static_hazard"};
inline constexpr KindTag magic{"magic"};
// Collectibles.
inline constexpr KindTag collection1{"collection1"};
inline constexpr KindTag collection2{"collection2"};
// The level-complete board.
inline constexpr KindTag LevelCompleteMenu{"LevelCompleteMenu"};
inline constexpr KindTag BoardStarBig{"BoardStarBig"};
inline constexpr KindTag BoardStarSmall{"BoardStarSmall"};
inline constexpr KindTag ButtonLevels{"ButtonLevels"};
inline constexpr KindTag restart{"restart"};  // the board's restart button
inline constexpr KindTag ButtonNextLevel{"ButtonNextLevel"};
inline constexpr KindTag recordnotice{"recordnotice"};  // the records a win broke
inline constexpr KindTag watchbutton{"watchbutton"};    // plays the win again
// The pause menu (with the dimmer, the board and the home button of common/).
inline constexpr KindTag pausebutton{"pausebutton"};
inline constexpr KindTag resumebutton{"resumebutton"};
inline constexpr KindTag restartbutton{"restartbutton"};
// Beside the pause button: the quick restart, and the level's number.
inline constexpr KindTag retrybutton{"retrybutton"};
inline constexpr KindTag levelnumber{"levelnumber"};
// The hint's two steps: the sector of a winning direction, the ghost of a winning shot.
inline constexpr KindTag hintsector{"hintsector"};
inline constexpr KindTag hintarrow{"hintarrow"};
// Level 1's lesson, until the first shot.
inline constexpr KindTag lessoncue{"lessoncue"};
}  // namespace kinds

void register_level_kinds(Registry& r);

}  // namespace carom
