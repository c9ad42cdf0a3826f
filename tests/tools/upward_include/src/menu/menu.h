// One screen reaching into another: sideways, named too.
#pragma once
#include "level/ball.h"
