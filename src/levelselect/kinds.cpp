/*
 * Ties each handle of the level map to its class and drawing settings, and hooks in the map's
 * set-up.
 */
#include "levelselect/kinds.h"

#include "levelselect/level_map.h"
#include "levelselect/records_board.h"
#include "levelselect/scroller.h"

namespace carom {

void register_levelselect_kinds(Registry& r) {
  using namespace levelselect;
  // Drawn from the back: the buttons, their numbers, the locks over them, the arrows.
  r.add<LevelButton>(kinds::levelgotoButton, {.sprite = "spr_levelgotoButton", .depth = 0, .role = "level"});
  r.add<LevelNumbers>(kinds::levelNumbers, {.depth = -1});
  // A lower depth draws later: the lock at -2 goes over the number at -1, and its own number at -3
  // goes over the lock.
  r.add<LevelLock>(kinds::levelLock, {.sprite = "spr_levelLock", .depth = -2, .role = "level"});
  r.add<LockNumbers>(kinds::lockNumbers, {.depth = -3});
  r.add<PageDots>(kinds::pageDots, {.sprite = "spr_pagedot", .depth = -3});
  r.add<MapRecords>(kinds::mapRecords, {.depth = -3});
  r.add<RecordsButton>(kinds::recordsButton, {.sprite = "spr_recordsbutton", .depth = -10});
  r.add<RecordsBoard>(kinds::recordsBoard, {.sprite = "spr_hoverBoard", .depth = -20});
  r.add<Tracker>(kinds::pointer, {.sprite = "spr_pointer", .depth = -5});
  r.add<Mover>(kinds::move);
  r.add<ArrowRight>(kinds::arrowright, {.sprite = "spr_arrowright", .depth = -10});
  r.add<ArrowLeft>(kinds::arrowleft, {.sprite = "spr_arrowleft", .depth = -10});
  // The hook is not bound to a scene, so set_up_map itself returns early anywhere but on the map.
  r.add_ready_hook(set_up_map);
}

}  // namespace carom
