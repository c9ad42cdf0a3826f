// Display fitting: one view for the display, computed once at start-up and
// set on every scene but rm_start.
#pragma once

#include "runtime/platform.h"

namespace carom {

class World;

inline constexpr int kDesktopWidth = 720, kDesktopHeight = 480;
inline constexpr int kBaseViewWidth = 720, kBaseViewHeight = 480;
inline constexpr int kReferenceWidth = 960, kReferenceHeight = 640;
inline constexpr double kAspectThreshold = 1.5;

// The view for a display of the given size in pixels (both at least 1): the
// display's shape, never smaller than 720 × 480, centred in the 960 × 640
// reference area and drawn onto the whole display.
View fit_view(int display_width, int display_height);

// What start-up does with it: the view for the display set on every scene but
// rm_start, for every later entry.
void fit_every_scene(World& w, int display_width, int display_height);

}  // namespace carom
