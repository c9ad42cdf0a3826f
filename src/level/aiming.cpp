#include "level/aiming.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "common/sprite_names.h"
#include "runtime/keys.h"
#include "runtime/same_maths.h"
#include "level/kinds.h"
#include "progress/records.h"

namespace carom {

namespace {

// The aim line: dots from just past the arrow's tip, fading out.
constexpr int kAimDots = 12;
constexpr double kAimGap = 14;  // pixels between dots
constexpr double kAimFrom = 8;  // pixels past the arrow's tip
constexpr double kAimNear = 0.85, kAimFar = 0.12;  // the first and last dots' opacity
// Under fine aim the line reaches twice as far and fades less: small turns
// show at its far end.
constexpr int kFineAimDots = 24;
constexpr double kFineNear = 1.0, kFineFar = 0.35;
// The fine-aim ring: shown once a rest is half way to fine aim.
constexpr double kRingFrom = 0.5, kRingScale = 1.9, kRingClosing = 1.5, kRingAlpha = 0.8;

// The line stops at the first dot that lies on a bar or a bounce brick: it
// shows the way to the first thing the ball would meet, not through it.
constexpr KindId kWalls[] = {kinds::whitebar, kinds::whitebar2, kinds::blackbar, kinds::exitbar, kinds::bounce_brick};

}  // namespace

void ArrowBall::draw_aim_line(World& w, int dots, double near, double far) {
  const double tip = (sprite()->width - sprite()->origin.x) * xscale() + kAimFrom;
  // The dots' places, from one turn of the aim a frame.
  const double a = deg_to_rad(angle());
  const double c = std::cos(a), s = std::sin(a);
  std::array<Vec2, std::max(kAimDots, kFineAimDots)> at;
  dots = std::clamp(dots, 0, static_cast<int>(at.size()));
  double left = x(), right = x(), top = y(), bottom = y();
  for (int i = 0; i < dots; ++i) {
    const double d = tip + i * kAimGap;
    at[i] = Vec2{x() + c * d, y() - s * d};
    left = std::min(left, at[i].x), right = std::max(right, at[i].x);
    top = std::min(top, at[i].y), bottom = std::max(bottom, at[i].y);
  }
  // Each wall once, cutting the line at its first dot on it; a wall whose
  // shape lies clear of the whole line is passed by.
  int shown = dots;
  for (KindId k : kWalls) {
    w.each(k, [&](Instance& wall) {
      const Shape& shape = wall.shape();
      double l, t, r, b;
      shape.bounds(l, t, r, b);
      if (shape.empty() || right < l || left > r || bottom < t || top > b) return;
      for (int i = 0; i < shown; ++i) {
        if (shape.contains(at[i])) shown = i;
      }
    });
  }
  for (int i = 0; i < shown; ++i) {
    const double fade = near + (far - near) * i / (dots - 1);
    w.draw_sprite(*dot_, 0, at[i], 1, 1, 0, fade);
  }
}

void ArrowBall::on_draw(World& w) {
  if (dot_ && sprite()) {
    if (fine_.engaged()) {
      draw_aim_line(w, kFineAimDots, kFineNear, kFineFar);
    } else {
      draw_aim_line(w, kAimDots, kAimNear, kAimFar);
    }
  }
  // The ring: closing in on the arrow while a finger rests, about it while
  // fine aim holds the arrow.
  const double rest = fine_.rest_progress();
  if (ring_ && rest >= kRingFrom) {
    const double k = (rest - kRingFrom) / (1 - kRingFrom);
    const double scale = fine_.engaged() ? kRingScale : kRingScale * (1 + (1 - k) * kRingClosing);
    w.draw_sprite(*ring_, 0, {x(), y()}, scale, scale, 0, fine_.engaged() ? kRingAlpha : kRingAlpha * k);
  }
  w.draw_self(*this);
}

void ArrowBall::on_create(World& w) {
  dot_ = w.assets().sprite(sprites::aim_dot);
  ring_ = w.assets().sprite(sprites::ring);
  set_timer(0, 3);
  pointer_seen_ = w.pointer();
  w.create(kinds::touch, x(), y());
}

void ArrowBall::on_update(World& w) {
  const Vec2 p = w.pointer();
  if (p.x != pointer_seen_.x || p.y != pointer_seen_.y) keyed_ = false;
  pointer_seen_ = p;
  // A frozen level shows the arrow where it last pointed.
  if (w.flags.level_frozen) {
    fine_.reset();
    return;
  }
  if (w.visit.watch.on) {
    set_angle(w.visit.watch.angle);  // a replay shows its own aim
    return;
  }
  const double plain = point_direction({x(), y()}, p);
  const auto fine = fine_.update(p, w.pointer_press_at().has_value(), plain, w.scene_px_per_mm());
  set_angle(keyed_ ? keyed_angle_ : fine.value_or(plain));
}

void ArrowBall::on_timer(World&, int timer) {
  if (timer == 0) set_angle(0);
}

void ArrowBall::on_key_press(World& w, int key) {
  if (w.flags.level_frozen) return;
  double turn = 0;
  if (key == keys::up || key == keys::left) turn = 1;  // counterclockwise
  if (key == keys::down || key == keys::right) turn = -1;
  if (turn == 0) return;
  if (w.key_held(keys::shift)) turn /= 10;
  // From the aim the player sees; a tenth of a degree stays a tenth.
  const double from = keyed_ ? keyed_angle_ : angle();
  const long tenths = ((std::lround((from + turn) * 10) % 3600) + 3600) % 3600;
  keyed_angle_ = static_cast<double>(tenths) / 10;
  keyed_ = true;
  set_angle(keyed_angle_);
}

void Touch::on_key_press(World&, int key) {
  if (key == keys::enter) fire_ = true;
}

void Touch::on_update(World& w) {
  const bool fire = fire_;
  fire_ = false;
  if (w.flags.level_frozen) {
    w.destroy(*this);
    return;
  }
  const LevelVisit::Watch& watch = w.visit.watch;
  // Most frames (a ball in flight among them) release nothing: the arrow is
  // looked for only when a shot may leave.
  if (!watch.on && !w.pointer_released() && !fire) return;
  Instance* arrow = w.first(kinds::arrow_ball);
  if (watch.on) {
    // A replay shoots by itself, at its frame and angle; the player only watches.
    if (!arrow || w.frame() - w.visit.entered != watch.frame) return;
    arrow->set_angle(watch.angle);
  }
  // The ball reads the arrow's angle as it is created, so the arrow goes after.
  if (arrow) {
    records::note_launch(w, arrow->angle());
    w.create(kinds::ball, arrow->x() + 12, arrow->y());
  }
  w.destroy_all(kinds::arrow_ball);
}

Vec2 release_point(Vec2 arrow, double degrees) {
  double s = 0, c = 0;
  same::sin_cos_degrees(degrees, s, c);
  return {arrow.x + 10000 * c, arrow.y - 10000 * s};
}

bool release_toward(World& w, double degrees) {
  const Instance* arrow = w.first(kinds::arrow_ball);
  if (!arrow) return false;
  const Vec2 p = release_point({arrow->x(), arrow->y()}, degrees);
  w.push_pointer(PointerAction::release, p.x, p.y);
  return true;
}

}  // namespace carom
