#include "level/fine_aim.h"

#include <cmath>

namespace carom {

double round_to_tenth(double degrees) {
  const long tenths = ((std::lround(degrees * 10) % 3600) + 3600) % 3600;
  return static_cast<double>(tenths) / 10;
}

std::optional<double> FineAim::update(Vec2 pointer, bool down, double plain_angle, double px_per_mm) {
  if (!down) {
    reset();
    return std::nullopt;
  }
  if (!down_) {  // the finger has just come down: a rest may begin here
    down_ = true;
    rest_at_ = last_ = pointer;
    still_frames_ = 0;
  }
  const double step_mm = std::hypot(pointer.x - last_.x, pointer.y - last_.y) / px_per_mm;
  last_ = pointer;
  if (engaged_ && step_mm > kDragMm) {  // a drag, not a slide: the plain aim again
    engaged_ = false;
    rest_at_ = pointer;
    still_frames_ = 1;
    return std::nullopt;
  }
  if (!engaged_) {
    const double moved_mm = std::hypot(pointer.x - rest_at_.x, pointer.y - rest_at_.y) / px_per_mm;
    if (moved_mm > kRestMm) {  // moved on: a new rest begins, with this frame
      rest_at_ = pointer;
      still_frames_ = 1;
      return std::nullopt;
    }
    if (++still_frames_ < kRestFrames) return std::nullopt;
    engaged_ = true;
    anchor_ = pointer;
    base_ = round_to_tenth(plain_angle);
  }
  // The travel across the aim, the way that would turn the plain aim
  // counterclockwise (y grows downward), in millimetres.
  const double a = deg_to_rad(base_);
  const double across = ((pointer.x - anchor_.x) * -std::sin(a) + (pointer.y - anchor_.y) * -std::cos(a)) / px_per_mm;
  return round_to_tenth(base_ + std::lround(across * kDegreesPerMm * 10) / 10.0);
}

}  // namespace carom
