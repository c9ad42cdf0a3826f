#include "level/aiming.h"

#include <cmath>

#include "runtime/keys.h"

namespace carom {

void ArrowBall::on_create(World& w) {
  set_timer(0, 3);
  pointer_seen_ = w.pointer();
  w.create("touch", x, y);
}

void ArrowBall::on_update(World& w) {
  const Vec2 p = w.pointer();
  if (p.x != pointer_seen_.x || p.y != pointer_seen_.y) keyed_ = false;
  pointer_seen_ = p;
  // A frozen level shows the arrow where it last pointed.
  if (w.flags.pause2 != 0) return;
  angle = keyed_ ? keyed_angle_ : point_direction({x, y}, p);
}

void ArrowBall::on_timer(World&, int timer) {
  if (timer == 0) angle = 0;
}

void ArrowBall::on_key_press(World& w, int key) {
  if (w.flags.pause2 != 0) return;
  double turn = 0;
  if (key == keys::up || key == keys::left) turn = 1;  // counterclockwise
  if (key == keys::down || key == keys::right) turn = -1;
  if (turn == 0) return;
  if (w.key_held(keys::shift)) turn /= 10;
  // From the aim the player sees; a tenth of a degree stays a tenth.
  const double from = keyed_ ? keyed_angle_ : angle;
  const long tenths = ((std::lround((from + turn) * 10) % 3600) + 3600) % 3600;
  keyed_angle_ = static_cast<double>(tenths) / 10;
  keyed_ = true;
  angle = keyed_angle_;
}

void Touch::on_key_press(World&, int key) {
  if (key == keys::enter) fire_ = true;
}

void Touch::on_update(World& w) {
  const bool fire = fire_;
  fire_ = false;
  if (w.flags.pause2 == 1) {
    w.destroy(*this);
    return;
  }
  if (!w.pointer_released() && !fire) return;
  // The ball reads the arrow's angle as it is created, so the arrow goes after.
  if (const Instance* arrow = w.first("arrow_ball")) w.create("ball", arrow->x + 12, arrow->y);
  w.destroy_all("arrow_ball");
}

}  // namespace carom
