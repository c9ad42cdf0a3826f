/*
 * Ties the kind name "ball" to a compile-time constant.
 */
#pragma once
#include "runtime/kind_id.h"
namespace carom::kinds {
inline constexpr KindTag ball{"ball"};
}
