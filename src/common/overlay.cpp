/*
 * Tells whether the scene is about to change, paints the dimmer and keeps the home button in step
 * with the map's scroller. A button asks scene_change_coming before it takes a release, so one
 * counting down shuts out the others.
 */
#include "common/overlay.h"

#include <algorithm>

namespace carom {

bool scene_change_coming(const World& w) {
  if (w.change_pending()) return true;
  for (const auto& in : w.instances()) {
    if (in->active() && !in->destroyed()) {
      if (const auto* b = dynamic_cast<const PushButton*>(in.get()); b && b->counting_down()) return true;
    }
  }
  return false;
}

void BlackScreen::on_draw(World& w) {
  w.set_draw_alpha(0.6);
  w.set_draw_colour(colours::black);
  // The whole scene, and all of the view where it shows more than the scene.
  const View& v = w.view();
  // A scene 720 wide under a view from -40 to 760 is covered from -40 to 760.
  w.draw_rect(std::min(0.0, v.left), std::min(0.0, v.top), std::max<double>(w.scene_width(), v.left + v.width),
              std::max<double>(w.scene_height(), v.top + v.height));
  w.set_draw_alpha(1);
}

void HomeButton::stand_on_map(World& w, KindId leader) {
  on_map_ = true;
  // Comes after on_map_ is set, since rest_scale() gives 0.8 only then.
  set_scale(rest_scale());
  follower_.take(w, *this, leader);
}

void HomeButton::on_update(World& w) {
  if (on_map_) follower_.follow(w, *this);
}

}  // namespace carom
