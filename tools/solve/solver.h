// The level solver lives in the game layer, where the editor's proofs use it
// too; the tools name it here as they always have.
#pragma once

#include "game/solver.h"
