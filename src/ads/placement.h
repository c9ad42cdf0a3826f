// Where the banner advert stands. The game only ever moves the one banner
// added at start-up; on builds without the service these calls do nothing.
#pragma once

#include "runtime/world.h"

namespace carom::ads {

// Whether this build shows adverts: phone builds of the Android family only.
bool has_adverts(World& w);

// Centred at the bottom edge of the display's overlay surface.
void banner_bottom_centre(World& w);
// Far outside the display: the scene's size plus 1000 in both directions.
void banner_off_screen(World& w);

}  // namespace carom::ads

namespace carom::ads {

// The menu's part in the advert cycle, on phone builds with adverts: entering
// the menu shows the interstitial loaded when it was last left (through a
// short-lived `ads` instance) and brings the banner in; leaving it loads the
// next interstitial.
void menu_entered(World& w);
void menu_left(World& w);

}  // namespace carom::ads
