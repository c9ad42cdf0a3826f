/*
 * Gathers the subsystems' kinds in one registry, resolving contacts once all are registered.
 */
#include "app/kinds.h"

namespace carom {

Registry game_kinds() {
  Registry r;
  register_shell_kinds(r);
  register_level_kinds(r);
  register_levelselect_kinds(r);
  register_menu_kinds(r);
  register_ads_kinds(r);
  r.resolve();
  return r;
}

}  // namespace carom
