// Fine aim for a finger: once the finger has rested on the screen for a
// moment, the arrow stops pointing at it and turns instead by a small
// fraction of the finger's travel across the aim, a tenth of a degree for
// every two millimetres, in whole tenths. Lifting the finger still shoots.
// A finger that never rests aims as it always did, and a quick drag (more
// than 4 mm in a frame) leaves fine aim for the plain aim again: a player who
// rests without meaning to still drags the arrow as ever.
#pragma once

#include <optional>

#include "runtime/geometry.h"

namespace carom {

class FineAim {
 public:
  static constexpr int kRestFrames = 24;         // 0.4 s still before fine aim takes over
  static constexpr double kRestMm = 1.5;         // "still": within this of where the rest began
  static constexpr double kDegreesPerMm = 0.05;  // a tenth of a degree for 2 mm of travel
  static constexpr double kDragMm = 4;           // travel in one frame that ends fine aim

  // One frame: the pointer, whether the finger is down (a press seen and not
  // yet its release's frame), the plain aim toward the finger, and the scene
  // pixels to a millimetre of the display. Gives the aim when fine aim holds
  // it, none when the plain aim stands.
  std::optional<double> update(Vec2 pointer, bool down, double plain_angle, double px_per_mm);
  // Forgets the finger (the arrow is aimed some other way).
  void reset() { *this = {}; }

  bool engaged() const { return engaged_; }
  // Does it stand as `o` does, in all that its frames to come read?
  bool same_course(const FineAim& o) const {
    return down_ == o.down_ && rest_at_.x == o.rest_at_.x && rest_at_.y == o.rest_at_.y &&
           still_frames_ == o.still_frames_ && engaged_ == o.engaged_ && last_.x == o.last_.x && last_.y == o.last_.y &&
           anchor_.x == o.anchor_.x && anchor_.y == o.anchor_.y && base_ == o.base_;
  }
  // How far the rest has come toward fine aim, 0 to 1 (1 once engaged).
  double rest_progress() const {
    return engaged_ ? 1.0 : static_cast<double>(still_frames_) / kRestFrames;
  }

 private:
  bool down_ = false;
  Vec2 rest_at_{};
  int still_frames_ = 0;
  bool engaged_ = false;
  Vec2 last_{};         // where the finger was in the frame before
  Vec2 anchor_{};       // where the finger was when fine aim took over
  double base_ = 0;     // the aim then, in whole tenths of a degree
};

// An angle in whole tenths of a degree, 0 to 359.9.
double round_to_tenth(double degrees);

}  // namespace carom
