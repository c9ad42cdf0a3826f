/*
 * Gathers the kinds of every folder into one registry; resolve() comes last, when all the kinds
 * that contacts may refer to are registered.
 */
#include "game/kinds.h"

#include "ads/kinds.h"
#include "common/kinds.h"
#include "editor/kinds.h"
#include "level/kinds.h"
#include "levelselect/kinds.h"
#include "menu/kinds.h"
#include "shell/kinds.h"

namespace carom {

Registry game_kinds() {
  Registry r;
  register_common_kinds(r);
  register_shell_kinds(r);
  register_level_kinds(r);
  register_levelselect_kinds(r);
  register_menu_kinds(r);
  register_ads_kinds(r);
  register_editor_kinds(r);
  r.resolve();
  return r;
}

}  // namespace carom
