/*
 * Ties each shell kind's tag to the class that implements it, with a sprite or depth where one is
 * given.
 */
#include "shell/kinds.h"

#include "shell/logo.h"
#include "shell/screencontrol.h"

namespace carom {

void register_shell_kinds(Registry& r) {
  r.add<ScreenControl>(kinds::screencontrol);
  r.add<LogoControl>(kinds::logocontrol);
  r.add<Logo>(kinds::logo, {.sprite = "spr_logo"});
  r.add<LogoFlash>(kinds::logoflash, {.sprite = "spr_logoflash", .depth = 10});
  r.add<AllComplete>(kinds::allcomplete);
}

}  // namespace carom
