#include "app/kinds.h"

namespace carom {

void register_ads_kinds(Registry&) {}

}  // namespace carom
