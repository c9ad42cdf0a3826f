// The sprites the game's code draws by name, apart from each kind's own
// (which its registration names, checked when the data loads): named by
// handle, so a misspelt one does not compile, and checked against the sprite
// tables when the game's data loads.
#pragma once

#include "runtime/assets.h"

namespace carom {

namespace sprites {
inline constexpr SpriteName aim_dot{"spr_aim_dot"};
inline constexpr SpriteName ring{"spr_fx_ring"};  // fine aim's ring, the lesson's fingertip
// Every handle above; a new sprite goes here too.
inline constexpr SpriteName all[] = {aim_dot, ring};
}  // namespace sprites

}  // namespace carom
