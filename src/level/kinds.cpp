#include "app/kinds.h"

namespace carom {

void register_level_kinds(Registry&) {}

}  // namespace carom
