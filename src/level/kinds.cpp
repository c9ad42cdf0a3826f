#include "app/kinds.h"
#include "level/pause_parts.h"

namespace carom {

void register_level_kinds(Registry& r) {
  r.add<BlackScreen>("blackscreen", {.depth = -100});
  r.add<PauseMenu>("pausemenu", {.sprite = "spr_pausemenu", .depth = -110});
  r.add<HomeButton>("homebutton", {.sprite = "spr_homebutton", .depth = -120});
}

}  // namespace carom
