/*
 * Ties each shared kind to its class, picture and depth; the dimmer has no sprite because it draws
 * its own rectangle.
 */
#include "common/kinds.h"

#include "common/overlay.h"

namespace carom {

void register_common_kinds(Registry& r) {
  r.add<BlackScreen>(kinds::blackscreen, {.depth = kDimmerDepth});
  r.add<PauseMenu>(kinds::pausemenu, {.sprite = "spr_pausemenu", .depth = kBoardDepth});
  r.add<HomeButton>(kinds::homebutton, {.sprite = "spr_homebutton", .depth = kBoardPartDepth});
}

}  // namespace carom
