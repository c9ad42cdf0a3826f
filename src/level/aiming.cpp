#include "level/aiming.h"

#include <cmath>

#include "level/kinds.h"

namespace carom {

namespace {

// The aim line: dots from just past the arrow's tip, fading out.
constexpr int kAimDots = 12;
constexpr double kAimGap = 14;  // pixels between dots
constexpr double kAimFrom = 8;  // pixels past the arrow's tip
constexpr double kAimNear = 0.85, kAimFar = 0.12;  // the first and last dots' opacity

}  // namespace

void ArrowBall::on_draw(World& w) {
  if (dot_ && sprite()) {
    const double tip = (sprite()->width - sprite()->origin.x) * xscale + kAimFrom;
    const double a = deg_to_rad(angle);
    for (int i = 0; i < kAimDots; ++i) {
      const double d = tip + i * kAimGap;
      const double fade = kAimNear + (kAimFar - kAimNear) * i / (kAimDots - 1);
      w.draw_sprite(*dot_, 0, {x + std::cos(a) * d, y - std::sin(a) * d}, 1, 1, 0, fade);
    }
  }
  w.draw_self(*this);
}

void ArrowBall::on_create(World& w) {
  dot_ = w.assets().sprite("spr_aim_dot");
  set_timer(0, 3);
  w.create(kinds::touch, x, y);
}

void ArrowBall::on_update(World& w) {
  // A frozen level shows the arrow where it last pointed.
  if (!w.flags.level_frozen) angle = point_direction({x, y}, w.pointer());
}

void ArrowBall::on_timer(World&, int timer) {
  if (timer == 0) angle = 0;
}

void Touch::on_update(World& w) {
  if (w.flags.level_frozen) {
    w.destroy(*this);
    return;
  }
  if (!w.pointer_released()) return;
  // The ball reads the arrow's angle as it is created, so the arrow goes after.
  if (const Instance* arrow = w.first(kinds::arrow_ball)) w.create(kinds::ball, arrow->x + 12, arrow->y);
  w.destroy_all(kinds::arrow_ball);
}

}  // namespace carom
