#include "ads/placement.h"

namespace carom::ads {

bool has_adverts(World& w) { return w.system().os() == OsFamily::Android; }

void banner_bottom_centre(World& w) {
  AdService& s = w.ads();
  w.ads().move_banner(w.system().overlay_width() / 2.0 - s.banner_width() / 2.0,
                      w.system().overlay_height() - s.banner_height());
}

void banner_off_screen(World& w) { w.ads().move_banner(w.scene_width() + 1000, w.scene_height() + 1000); }

}  // namespace carom::ads
