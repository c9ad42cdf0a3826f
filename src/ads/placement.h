// Where the banner advert stands. The game only ever moves the one banner
// added at start-up; on builds without the service these calls do nothing.
#pragma once

#include "runtime/world.h"

namespace carom::ads {

// Centred at the bottom edge of the display's overlay surface.
void banner_bottom_centre(World& w);
// Far outside the display: the scene's size plus 1000 in both directions.
void banner_off_screen(World& w);

}  // namespace carom::ads
