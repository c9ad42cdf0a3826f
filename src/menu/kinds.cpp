#include "app/kinds.h"

namespace carom {

void register_menu_kinds(Registry&) {}

}  // namespace carom
