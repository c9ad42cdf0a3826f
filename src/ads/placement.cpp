#include "ads/placement.h"

#include <algorithm>

namespace carom::ads {

bool has_adverts(World& w) { return w.system().os() == OsFamily::Android; }

void banner_bottom_centre(World& w) {
  AdService& s = w.ads();
  w.ads().move_banner(w.system().overlay_width() / 2.0 - s.banner_width() / 2.0,
                      w.system().overlay_height() - s.banner_height());
}

// The scene's size plus 1000, which is off any phone's display; on a display
// larger than that (a big tablet) the display's own size plus 1000, so that
// the banner never shows during play.
void banner_off_screen(World& w) {
  const int width = std::max(w.scene_width(), w.system().display_width());
  const int height = std::max(w.scene_height(), w.system().display_height());
  w.ads().move_banner(width + 1000, height + 1000);
}

}  // namespace carom::ads
