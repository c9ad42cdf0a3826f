// The runtime reaching up into a screen: the check must name it.
#pragma once
#include "level/ball.h"
