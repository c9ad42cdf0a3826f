#include "app/kinds.h"
#include "shell/screencontrol.h"

namespace carom {

void register_shell_kinds(Registry& r) { r.add<ScreenControl>("screencontrol"); }

}  // namespace carom
