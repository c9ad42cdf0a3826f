#include "level/collectibles.h"

#include "common/sound.h"
#include "progress/progress.h"

namespace carom {

namespace {

constexpr double kScale = 0.8;
constexpr double kTurnRate = 1;  // degrees per frame

// level, star, top, bottom, speed, starts downward
constexpr StarMotion kMotions[] = {
    {40, 1, 168, 410, 3, true},
    {40, 2, 168, 410, 3, true},
    {49, 1, 448, 522, 2, false},
    {49, 2, 428, 522, 2, false},
};

constexpr bool lines_apart() {
  for (const StarMotion& m : kMotions) {
    if (m.top >= m.bottom) return false;
  }
  return true;
}
static_assert(lines_apart(), "a star must turn at one line at a time");

const StarMotion* motion_of(int level, int star) {
  for (const StarMotion& m : kMotions) {
    if (m.level == level && m.star == star) return &m;
  }
  return nullptr;
}

}  // namespace

void Collectible::on_create(World& w) {
  set_scale(kScale);
  level_ = progress::level_number(w.scene_name()).value_or(0);
  motion_ = motion_of(progress::rules_level(w), number_);
  if (motion_ && motion_->starts_down) set_vspeed(motion_->speed);
}

void Collectible::on_update(World& w) {
  if (level_ != 0 && w.flags.collectible(level_, number_) == 1) {
    w.destroy(*this);
    return;
  }
  set_angle(angle() + kTurnRate);
  if (motion_) {
    // The lines lie apart, so at most one of them is reached.
    if (y() >= motion_->bottom) {
      set_vspeed(-motion_->speed);
    } else if (y() <= motion_->top) {
      set_vspeed(motion_->speed);
    }
  }
}

void Collectible::on_contact(World& w, Instance&) {
  play_effect_once(w, sounds::collect);
  w.publish(EventKind::star_taken, *this, number_);
  ++w.visit.stars_taken;
  progress::save_collectible(w, number_);  // the flag in memory waits for the next reload
  w.destroy(*this);
}

}  // namespace carom
