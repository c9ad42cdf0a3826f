// The advertising's object kind: its handle, and its registration.
#pragma once

#include "runtime/registry.h"

namespace carom {

namespace kinds {
inline constexpr KindTag ads{"ads"};
}  // namespace kinds

void register_ads_kinds(Registry& r);

}  // namespace carom
