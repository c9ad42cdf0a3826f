/*
 * Ties the editor's kind handles to the classes that run them and hooks in add_entry_buttons();
 * both map buttons share MapEntry and differ by what set() gives them.
 */
#include "editor/kinds.h"

#include "editor/editor_screen.h"
#include "editor/entry_buttons.h"
#include "editor/shelf_screen.h"

namespace carom {

void register_editor_kinds(Registry& r) {
  using namespace editor;
  r.add<EditorScreen>(kinds::editor, {.depth = -20});
  r.add<MapEntry>(kinds::makebutton, {.depth = -10});
  r.add<MapEntry>(kinds::mylevelsbutton, {.depth = -10});
  r.add<ShelfScreen>(kinds::shelfscreen, {.depth = -20});
  r.add<EditButton>(kinds::editbutton, {.depth = -10});
  r.add<ShotReplay>(kinds::shotreplay);
  r.add_ready_hook(add_entry_buttons);
}

}  // namespace carom
