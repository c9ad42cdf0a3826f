/*
 * Binds the `ads` handle to the class that plays it.
 */
#include "ads/kinds.h"

#include "ads/ads_kind.h"

namespace carom {

void register_ads_kinds(Registry& r) { r.add<ads::AdsInstance>(kinds::ads); }

}  // namespace carom
