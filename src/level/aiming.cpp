#include "level/aiming.h"

#include "level/kinds.h"

namespace carom {

void ArrowBall::on_create(World& w) {
  set_timer(0, 3);
  w.create(kinds::touch, x, y);
}

void ArrowBall::on_update(World& w) {
  // A frozen level shows the arrow where it last pointed.
  if (w.flags.pause2 == 0) angle = point_direction({x, y}, w.pointer());
}

void ArrowBall::on_timer(World&, int timer) {
  if (timer == 0) angle = 0;
}

void Touch::on_update(World& w) {
  if (w.flags.pause2 == 1) {
    w.destroy(*this);
    return;
  }
  if (!w.pointer_released()) return;
  // The ball reads the arrow's angle as it is created, so the arrow goes after.
  if (const Instance* arrow = w.first(kinds::arrow_ball)) w.create(kinds::ball, arrow->x + 12, arrow->y);
  w.destroy_all(kinds::arrow_ball);
}

}  // namespace carom
