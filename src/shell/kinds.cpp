#include "app/kinds.h"
#include "shell/logo.h"
#include "shell/screencontrol.h"

namespace carom {

void register_shell_kinds(Registry& r) {
  r.add<ScreenControl>("screencontrol");
  r.add<LogoControl>("logocontrol");
  r.add<Logo>("logo", {.sprite = "spr_logo"});
  r.add<LogoFlash>("logoflash", {.sprite = "spr_logoflash", .depth = 10});
  r.add<AllComplete>("allcomplete");
}

}  // namespace carom
