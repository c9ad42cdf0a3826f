#include "ads/ads_kind.h"
#include "app/kinds.h"

namespace carom {

void register_ads_kinds(Registry& r) { r.add<ads::AdsInstance>("ads"); }

}  // namespace carom
