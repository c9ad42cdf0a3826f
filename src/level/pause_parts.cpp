/*
 * Draws the dimmer over the scene, and moves the home button along on the level map.
 */
#include "level/pause_parts.h"

namespace carom {

void BlackScreen::on_draw(World& w) {
  w.set_draw_alpha(0.6);
  w.set_draw_colour(colours::black);
  w.draw_rect(0, 0, w.scene_width(), w.scene_height());
  // Later drawing would stay see-through without this.
  w.set_draw_alpha(1);
}

void HomeButton::on_create(World& w) {
  on_map_ = w.scene_name() == "rm_LevelSelection";
  if (on_map_) {
    set_scale(0.8);
    follower_.take(w, *this);
  }
}

void HomeButton::on_update(World& w) {
  if (on_map_) follower_.follow(w, *this);
}

}  // namespace carom
