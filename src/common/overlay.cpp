#include "common/overlay.h"

namespace carom {

void BlackScreen::on_draw(World& w) {
  w.set_draw_alpha(0.6);
  w.set_draw_colour(colours::black);
  w.draw_rect(0, 0, w.scene_width(), w.scene_height());
  w.set_draw_alpha(1);
}

void HomeButton::stand_on_map(World& w, KindId leader) {
  on_map_ = true;
  set_scale(rest_scale());
  follower_.take(w, *this, leader);
}

void HomeButton::on_update(World& w) {
  if (on_map_) follower_.follow(w, *this);
}

}  // namespace carom
