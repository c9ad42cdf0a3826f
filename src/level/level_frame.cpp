/*
 * Places the three edge bars once, at creation, so a view that moved later would leave them
 * behind; the left bar only sets a timer for the music.
 */
#include "level/level_frame.h"

#include "common/sound.h"
#include "progress/progress.h"

namespace carom {

void WhiteBar::on_create(World& w) { set_y(w.view().top); }

void WhiteBar2::on_create(World& w) { set_y(w.view().top + w.view().height); }

void ExitBar::on_create(World& w) { set_x(w.view().left + w.view().width); }

void BlackBar::on_create(World&) { set_timer(0, 20); }

void BlackBar::on_timer(World& w, int timer) {
  if (timer != 0) return;
  start_music(w);
}

void BounceBrick::on_create(World& w) { progress::load_collectibles(w); }

}  // namespace carom
