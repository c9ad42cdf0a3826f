// Aiming and launch: the arrow turns toward the pointer, and lifting the
// finger anywhere shoots the ball from the arrow, once per attempt.
#pragma once

#include "level/fine_aim.h"
#include "runtime/world.h"

namespace carom {

// The aiming arrow, placed where the ball starts. Its creation makes the
// launch control `touch`. The arrow keys turn it too, a degree a press (a
// tenth with Shift held); it then keeps that aim until the pointer moves.
// A finger that rests a moment on the screen takes fine aim (level/fine_aim.h),
// shown by a ring about the arrow and a longer aim line.
class ArrowBall final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
  // Three frames after creation the arrow points right; while the level runs
  // the frame update turns it back toward the pointer before it is drawn.
  void on_timer(World& w, int timer) override;
  void on_key_press(World& w, int key) override;
  // The arrow, and a dotted line on from its tip along the aim, about three
  // arrow lengths long, up to the first bar or bounce brick: it helps to aim
  // and tells nothing of where the ball will bounce.
  void on_draw(World& w) override;
  // Does fine aim hold the arrow now?
  bool fine_engaged() const { return fine_.engaged(); }
  bool same_course(const ArrowBall& o) const {
    return dot_ == o.dot_ && ring_ == o.ring_ && fine_.same_course(o.fine_) && keyed_ == o.keyed_ &&
           pointer_seen_.x == o.pointer_seen_.x && pointer_seen_.y == o.pointer_seen_.y && keyed_angle_ == o.keyed_angle_;
  }

 private:
  void draw_aim_line(World& w, int dots, double near, double far);

  const Sprite* dot_ = nullptr;
  const Sprite* ring_ = nullptr;
  FineAim fine_;
  bool keyed_ = false;  // aimed by the keys since the pointer last moved
  Vec2 pointer_seen_{};
  double keyed_angle_ = 0;
};

// The launch control. It removes itself while the level is frozen (the pause
// menu makes a new one on resume); a release, or Enter, while the arrow
// exists shoots the ball 12 pixels right of the arrow and removes the arrow.
class Touch final : public Instance {
 public:
  void on_update(World& w) override;
  void on_key_press(World& w, int key) override;
  bool same_course(const Touch& o) const { return fire_ == o.fire_; }

 private:
  bool fire_ = false;  // Enter was pressed in this frame
};

// Lets go of the pointer far along `degrees` from the arrow, as a lifted
// finger would: the arrow turns to it and the ball leaves in the next frame.
// False when no arrow stands. For the tools that play shots (the solver, the
// hints' proofs).
bool release_toward(World& w, double degrees);
// Where it lets go, for the arrow standing at `arrow`.
Vec2 release_point(Vec2 arrow, double degrees);

}  // namespace carom
