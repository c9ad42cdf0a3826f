#include "app/kinds.h"
#include "levelselect/level_map.h"
#include "levelselect/scroller.h"

namespace carom {

void register_levelselect_kinds(Registry& r) {
  using namespace levelselect;
  // Drawn from the back: the buttons, their numbers, the locks over them, the arrows.
  r.add<LevelButton>("levelgotoButton", {.sprite = "spr_levelgotoButton", .depth = 0, .role = "level"});
  r.add<LevelNumbers>("levelNumbers", {.depth = -1});
  r.add<LevelLock>("levelLock", {.sprite = "spr_levelLock", .depth = -2, .role = "level"});
  r.add<LockNumbers>("lockNumbers", {.depth = -3});
  r.add<PageDots>("pageDots", {.sprite = "spr_pagedot", .depth = -3});
  r.add<Tracker>("pointer", {.sprite = "spr_pointer", .depth = -5});
  r.add<Mover>("move");
  r.add<ArrowRight>("arrowright", {.sprite = "spr_arrowright", .depth = -10});
  r.add<ArrowLeft>("arrowleft", {.sprite = "spr_arrowleft", .depth = -10});
  r.add_ready_hook(set_up_map);
}

}  // namespace carom
