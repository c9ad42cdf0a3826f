#include "app/kinds.h"

namespace carom {

void register_levelselect_kinds(Registry&) {}

}  // namespace carom
