/*
 * Stretches the base view along one axis until it has the display's shape, then gives that one
 * view to the scenes by position.
 */
#include "shell/fitting.h"

#include <cmath>

#include "runtime/world.h"

namespace carom {

View fit_view(int display_width, int display_height) {
  const double aspect = static_cast<double>(display_width) / display_height;
  int vw = kBaseViewWidth, vh = kBaseViewHeight;
  // A half is rounded away from zero.
  if (aspect > kAspectThreshold) {
    // For 1920 × 1080 this gives 480 × 1.778, rounded to 853, and left becomes 480 − 426.5 = 53.5.
    vw = static_cast<int>(std::lround(kBaseViewHeight * aspect));
  } else {
    vh = static_cast<int>(std::lround(kBaseViewWidth / aspect));
  }
  View v;
  v.visible = true;
  v.width = vw;
  v.height = vh;
  v.left = kReferenceWidth / 2.0 - vw / 2.0;
  v.top = kReferenceHeight / 2.0 - vh / 2.0;
  v.port = {0, 0, display_width, display_height};
  return v;
}

void fit_every_scene(World& w, int display_width, int display_height) {
  const View v = fit_view(display_width, display_height);
  // Starts at 1 because scene_order puts rm_start at position 0.
  for (int pos = 1; pos < w.all_scene_count(); ++pos) w.set_scene_view(pos, v);
}

}  // namespace carom
