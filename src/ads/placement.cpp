#include "ads/placement.h"

namespace carom::ads {

bool has_adverts(World& w) { return w.system().os() == OsFamily::Android; }

void banner_bottom_centre(World& w) {
  AdService& s = w.ads();
  w.ads().move_banner(w.system().overlay_width() / 2.0 - s.banner_width() / 2.0,
                      w.system().overlay_height() - s.banner_height());
}

// The scene's size plus 1000, which is off any phone's display; a display
// larger than that in both directions (a big tablet) would still show the
// banner there, so it goes past the display's own size instead.
void banner_off_screen(World& w) {
  double x = w.scene_width() + 1000, y = w.scene_height() + 1000;
  const int dw = w.system().display_width(), dh = w.system().display_height();
  if (x < dw && y < dh) {
    x = dw + 1000;
    y = dh + 1000;
  }
  w.ads().move_banner(x, y);
}

}  // namespace carom::ads
