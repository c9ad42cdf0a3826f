#include "runtime/instance.h"

#include <algorithm>
#include <cmath>

#include "runtime/assets.h"
#include "runtime/registry.h"
#include "runtime/same_maths.h"
#include "runtime/world.h"

namespace carom {

const std::string& Instance::kind() const { return kind_->name; }

bool Instance::is(KindId k) const { return kind_->tag == k.tag(); }

void Instance::on_draw(World& w) { w.draw_self(*this); }

void Instance::update_components() {
  double s = 0, c = 0;
  same::sin_cos_degrees(direction_, s, c);
  hspeed_ = speed_ * c;
  vspeed_ = -speed_ * s;
  // Keep exact zeros for axis-aligned motion.
  if (std::fabs(hspeed_) < 1e-12) hspeed_ = 0;
  if (std::fabs(vspeed_) < 1e-12) vspeed_ = 0;
  polar_ = true;
}

void Instance::set_hspeed(double v) {
  wake();
  polar_ = false;
  hspeed_ = v;
  speed_ = same::length(hspeed_, vspeed_);
  if (speed_ != 0) direction_ = point_direction({0, 0}, {hspeed_, vspeed_});
}

void Instance::set_vspeed(double v) {
  wake();
  polar_ = false;
  vspeed_ = v;
  speed_ = same::length(hspeed_, vspeed_);
  if (speed_ != 0) direction_ = point_direction({0, 0}, {hspeed_, vspeed_});
}

void Instance::set_speed(double s) {
  // The components would come out the same.
  if (polar_ && s == speed_ && std::signbit(s) == std::signbit(speed_)) return;
  wake();
  speed_ = s;
  update_components();
}

void Instance::set_direction(double d) {
  wake();
  direction_ = wrap_degrees(d);
  update_components();
}

void Instance::set_motion(double direction, double speed) {
  wake();
  direction_ = wrap_degrees(direction);
  speed_ = speed;
  update_components();
}

void Instance::reverse_h() {
  wake();
  polar_ = false;
  hspeed_ = -hspeed_;
  if (speed_ != 0) direction_ = wrap_degrees(180.0 - direction_);
}

void Instance::reverse_v() {
  wake();
  polar_ = false;
  vspeed_ = -vspeed_;
  if (speed_ != 0) direction_ = wrap_degrees(-direction_);
}

int Instance::sprite_frame() const {
  const int frames = sprite_ ? sprite_->frames : 1;
  long f = static_cast<long>(std::floor(image_index()));
  if (frames > 0) {
    f %= frames;
    if (f < 0) f += frames;
  }
  return static_cast<int>(f);
}

void Instance::set_timer(int timer, int frames) {
  alarms_.at(static_cast<size_t>(timer)) = frames > 0 ? frames : -1;
  if (frames > 0 && world_) world_->timer_started(*this);
}

const Shape& Instance::shape() const {
  if (!placed_here()) {
    place_here();
    shape_placed_ = false;
  }
  if (!shape_placed_) {
    if (sprite_) {
      sprite_->place(Transform{{x_, y_}, xscale_, yscale_, angle_}, shape_);
    } else {
      shape_ = Shape{};
    }
    shape_placed_ = true;
    // The placed shape's own bounds are the closest box; a shape of no parts
    // keeps the box about its position.
    if (shape_.empty()) {
      box_ = reach_box();
    } else {
      box_ = {shape_.left, shape_.top, shape_.right, shape_.bottom};
    }
    // The world keeps the bounds of an instance asleep as the motion found
    // them; these are closer.
    if (asleep_ && sprite_) world_->closer_bounds(*this);
  }
  return shape_;
}

void Instance::place_here() const {
  placed_.xy = Pair{x_, y_};
  placed_.turn = Pair{angle_, xscale_};
  placed_.yscale = yscale_;
  placed_.sprite = sprite_;
}

void Instance::find_outer_bounds() const {
  place_here();
  shape_placed_ = false;
  box_ = reach_box();
}

Instance::Box Instance::reach_box() const {
  if (reach_sprite_ != sprite_) find_reach();
  // Turning and scaling move no point of the shape further from the origin
  // than its reach times the larger scale; the margin covers rounding.
  const double ax = std::fabs(x_), ay = std::fabs(y_);
  const double sx = std::fabs(xscale_), sy = std::fabs(yscale_);
  const double d = reach_ * (sx > sy ? sx : sy) * (1 + 1e-9) + 1e-6 * (1 + ax + ay);
  return {x_ - d, y_ - d, x_ + d, y_ + d};
}

Shape Instance::shape_at(double px, double py) const {
  if (!sprite_) return {};
  return sprite_->place(Transform{{px, py}, xscale_, yscale_, angle_});
}

void Instance::find_reach() const {
  reach_ = sprite_ ? sprite_->reach() : 0;
  reach_sprite_ = sprite_;
}

namespace {

// A path point turned about the path's first point.
Vec2 turned(const Path& p, Vec2 pt, double orientation) {
  if (orientation == 0) return pt;
  const Transform t{p.points.front(), 1, 1, orientation};
  return t.apply(pt - p.points.front());
}

}  // namespace

void Instance::start_path(const Path& path, double speed, PathEnd end, bool relative, double orientation) {
  wake();
  path_ = &path;
  path_length_ = path.length();
  path_speed_ = speed;
  path_end_ = end;
  path_orientation_ = orientation;
  path_pos_ = 0;
  const Vec2 first = path.points.front();
  path_shift_ = relative ? Vec2{x_, y_} - first : Vec2{0, 0};
  const Vec2 p = turned(path, first, orientation) + path_shift_;
  x_ = p.x;
  y_ = p.y;
}

void Instance::advance_path() {
  const double len = path_length_;
  if (len <= 0) return;
  path_pos_ += path_speed_ / len;
  if (path_end_ == PathEnd::reverse) {
    // Runs back the other way from either end, for ever.
    while (path_pos_ > 1 || path_pos_ < 0) {
      if (path_pos_ > 1) path_pos_ = 2 - path_pos_;
      if (path_pos_ < 0) path_pos_ = -path_pos_;
      path_speed_ = -path_speed_;
    }
  } else {
    // Runs the path again from the point it has reached.
    while (path_pos_ >= 1) {
      const Vec2 a = turned(*path_, path_->at(0, len), path_orientation_);
      const Vec2 b = turned(*path_, path_->at(1, len), path_orientation_);
      path_shift_ = path_shift_ + (b - a);
      path_pos_ -= 1;
    }
  }
  const Vec2 p = turned(*path_, path_->at(path_pos_, len), path_orientation_) + path_shift_;
  x_ = p.x;
  y_ = p.y;
}

bool Instance::same_course(const Instance& o, bool any_turn) const {
  const bool turn = any_turn || angle_ == o.angle_;
  // An animation is seen only as the frame it shows: whole indices a whole
  // number of loops apart, stepped by the same whole speed, show alike for
  // ever after.
  const auto whole = [](double v) { return v == std::floor(v) && std::fabs(v) < 4.0e15; };
  const double index = image_index(), o_index = o.image_index();
  const bool shown = index == o_index || (image_speed_ == o.image_speed_ && whole(image_speed_) && whole(index) &&
                                          whole(o_index) && sprite_frame() == o.sprite_frame());
  return turn && shown && kind_ == o.kind_ && id_ == o.id_ && sprite_ == o.sprite_ && active_ == o.active_ &&
         destroyed_ == o.destroyed_ && pointer_inside_ == o.pointer_inside_ && polar_ == o.polar_ &&
         alarms_ == o.alarms_ && x_ == o.x_ && y_ == o.y_ && xprevious_ == o.xprevious_ &&
         yprevious_ == o.yprevious_ && hspeed_ == o.hspeed_ && vspeed_ == o.vspeed_ && speed_ == o.speed_ &&
         direction_ == o.direction_ && gravity_ == o.gravity_ && xscale_ == o.xscale_ && yscale_ == o.yscale_ &&
         image_speed_ == o.image_speed_ && visible == o.visible && depth == o.depth && role_ == o.role_ &&
         path_ == o.path_ && path_speed_ == o.path_speed_ && path_pos_ == o.path_pos_ &&
         path_length_ == o.path_length_ && path_end_ == o.path_end_ && path_shift_.x == o.path_shift_.x &&
         path_shift_.y == o.path_shift_.y && path_orientation_ == o.path_orientation_;
}

// A fractional rate adds up with rounding errors (0.2 five times is a hair
// under 1): a sum within a billionth of a whole frame is that frame, so a
// rate of 1/n changes the frame every n-th frame, always.
// The nearest whole number is found inline where it is small enough to pass
// through an integer (every frame index is): only a sum near a whole number
// is changed, and there this agrees with std::round, sign of zero included.
double Instance::animation_step(double index, double speed) {
  const double next = index + speed;
  const double mag = std::fabs(next);
  // A whole sum is its own nearest whole frame: most instances step whole
  // frames (or none), and pass by the rounding.
  if (mag < 4.0e15 && next == static_cast<double>(static_cast<long long>(next))) return next;
  if (!(mag < 4.0e15)) {
    const double whole = std::round(next);
    return std::fabs(next - whole) < 1e-9 ? whole : next;
  }
  const double whole = std::copysign(static_cast<double>(static_cast<long long>(mag + 0.5)), next);
  return std::fabs(next - whole) < 1e-9 ? whole : next;
}

double Instance::slept_index() const {
  const long steps = world_->motions_ - slept_from_;
  if (steps <= 0) return image_index_;
  // Whole numbers under 2^53 add exactly, and each step of a whole sum below
  // 4e15 is that sum: the steps come to one product while they stay there.
  const double far = std::fabs(image_index_) + std::fabs(image_speed_) * static_cast<double>(steps);
  if (far < 4.0e15) return image_index_ + image_speed_ * static_cast<double>(steps);
  double index = image_index_;
  for (long s = 0; s < steps; ++s) index = animation_step(index, image_speed_);
  return index;
}

void Instance::reshaped_asleep() { world_->find_outer_bounds(*this); }

void Instance::wake_up() {
  image_index_ = slept_index();
  asleep_ = false;
  world_->woken(*this);
}

}  // namespace carom
