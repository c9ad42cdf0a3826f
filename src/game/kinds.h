// Every object kind of the game: each folder registers its own.
#pragma once

#include "runtime/registry.h"

namespace carom {

// All kinds, with their contacts resolved.
Registry game_kinds();

}  // namespace carom
