#include "level/hazards.h"

#include <string>

#include "level/brick_motion.h"
#include "level/hazard_rules.h"
#include "level/kinds.h"
#include "progress/progress.h"

namespace carom {

namespace {

int running_level(const World& w) { return progress::rules_level(w); }

// The number N of a role "brick N", or 0.
int brick_number(const std::string& role) {
  static const std::string prefix = "brick ";
  if (role.rfind(prefix, 0) != 0) return 0;
  try {
    return std::stoi(role.substr(prefix.size()));
  } catch (...) {
    return 0;
  }
}

Instance* designated(World& w, int brick) { return w.with_role(kinds::kill_brick, "brick " + std::to_string(brick)); }

void swing(World& w, Instance& brick, const SwingRule& r) {
  const double pos = r.axis == Axis::vertical ? brick.y() : brick.x();
  const double upper = r.upper_is_view_width ? w.view().width : r.upper;
  auto set_speed = [&](double v) {
    if (r.axis == Axis::vertical) {
      brick.set_vspeed(v);
    } else {
      brick.set_hspeed(v);
    }
  };
  const bool at_lower = pos <= r.lower;
  if (at_lower) set_speed(r.speed);
  if ((!at_lower || !r.upper_only_when_lower_fails) && pos >= upper) set_speed(-r.speed);
}

}  // namespace

// Each brick carries out the rules that name it; a rule applied by every
// brick of the level to its designated brick would have the same effect, as
// the rules read nothing that another brick's handler changes in between.
// The train and the wrap are carried out by every brick for its target.

void KillBrick::on_create(World& w) {
  // A brick of a made level given its own motion in the editor follows that
  // alone, from where it stands.
  if (const auto m = motion_of_role(role())) {
    if (m->shape->kind == MotionKind::path) {
      if (const Path* p = w.assets().path(m->shape->path))
        start_path(*p, m->shape->speed, m->shape->end, true, angle());
    } else {
      own_swing_ = swing_from(*m, {x(), y()});
    }
    return;
  }
  rules_ = brick_rules(running_level(w), brick_number(role()));
  if (const PathRule* r = rules_.path) {
    if (const Path* p = w.assets().path(r->path)) start_path(*p, r->speed, r->end, r->relative, r->orientation);
  }
  if (rules_.train) set_timer(0, rules_.train->gap);
}

void KillBrick::on_update(World& w) {
  if (own_swing_) swing(w, *this, *own_swing_);
  if (rules_.swing) swing(w, *this, *rules_.swing);
  if (rules_.runs) set_hspeed(rules_.run->hspeed);
}

void KillBrick::on_timer(World& w, int timer) {
  const TrainRule* t = rules_.train;
  if (!t || timer < 0 || timer > 2) return;
  const Path* p = w.assets().path(t->path);
  Instance* car = designated(w, t->later_cars[timer]);
  if (p && car) car->start_path(*p, t->speed, t->end, t->relative);
  if (timer < 2) set_timer(timer + 1, t->gap);
}

void KillBrick::on_outside(World& w) {
  const RunRule* r = rules_.run;
  if (!r) return;
  if (Instance* runner = designated(w, r->brick)) runner->set_x(r->wrap_x);
}

void Heli::on_create(World& w) { rate_ = blade_rate(running_level(w)); }

void Heli::on_update(World&) { set_angle(angle() + rate_); }

void Circle::on_update(World&) { set_angle(angle() + kCircleRate); }

void SkullJaw::on_update(World&) {
  if (y() <= kJawTop) {
    set_vspeed(kJawSpeed);
  } else if (y() >= kJawBottom) {
    set_vspeed(-kJawSpeed);
  }
}

void Magic::on_create(World&) { set_image_speed(0.2); }

}  // namespace carom
