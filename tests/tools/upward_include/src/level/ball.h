#pragma once
#include "runtime/world.h"
