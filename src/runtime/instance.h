// An instance of an object kind placed in a scene. Kinds derive from Instance
// and override only the handlers they have; the world calls them in the
// order of the frame (see World::step).
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "runtime/geometry.h"
#include "runtime/kind_id.h"

namespace carom {

class World;
struct KindInfo;
struct Sprite;
struct Path;

enum class PathEnd { reverse, continue_on };

class Instance {
 public:
  virtual ~Instance() = default;

  // --- Handlers ------------------------------------------------------------
  virtual void on_create(World&) {}
  virtual void on_update(World&) {}
  virtual void on_timer(World&, int /*timer*/) {}
  virtual void on_press(World&) {}
  virtual void on_leave(World&) {}
  virtual void on_release(World&) {}
  virtual void on_key_press(World&, int /*key*/) {}
  virtual void on_key_release(World&, int /*key*/) {}
  // The game's window lost the focus; the game stops stepping after this frame.
  virtual void on_focus_lost(World&) {}
  // Called for every overlapping instance of a kind that this kind's
  // registration lists among its contacts.
  virtual void on_contact(World&, Instance& /*other*/) {}
  virtual void on_scene_start(World&) {}
  virtual void on_scene_end(World&) {}
  virtual void on_outside(World&) {}
  // Draws the instance; the default draws its sprite.
  virtual void on_draw(World& w);

  // --- Identity -------------------------------------------------------------
  int id() const { return id_; }
  const std::string& kind() const;
  const KindInfo& kind_info() const { return *kind_; }
  bool is(const KindInfo& k) const { return kind_ == &k; }
  bool is(KindId k) const;
  const std::string& role() const { return role_; }
  bool active() const { return active_; }
  bool destroyed() const { return destroyed_; }

  // --- Motion ---------------------------------------------------------------
  // What the world's motion step reads is changed through these alone: a
  // change wakes the instance, and the step passes by the instances that
  // stand still (no speed, gravity, path or fractional animation) until then.
  double x() const { return x_; }
  double y() const { return y_; }
  void set_x(double v) {
    if (!same_bits(v, x_)) wake(), x_ = v;
  }
  void set_y(double v) {
    if (!same_bits(v, y_)) wake(), y_ = v;
  }
  void set_position(double px, double py) {
    set_x(px);
    set_y(py);
  }
  void move_by(double dx, double dy) { set_position(x_ + dx, y_ + dy); }
  // The position before this frame's motion.
  double xprevious() const { return xprevious_; }
  double yprevious() const { return yprevious_; }
  void set_previous(double px, double py) {
    if (!same_bits(px, xprevious_) || !same_bits(py, yprevious_)) wake(), xprevious_ = px, yprevious_ = py;
  }
  // Added to vspeed each frame (downward).
  double gravity() const { return gravity_; }
  void set_gravity(double g) {
    if (!same_bits(g, gravity_)) wake(), gravity_ = g;
  }
  double angle() const { return angle_; }
  double xscale() const { return xscale_; }
  double yscale() const { return yscale_; }
  // The turn and the scales are not the motion's: an instance asleep stays
  // so, and the world finds its bounds again.
  void set_angle(double a) {
    if (!same_bits(a, angle_)) angle_ = a, reshaped();
  }
  void set_xscale(double s) {
    if (!same_bits(s, xscale_)) xscale_ = s, reshaped();
  }
  void set_yscale(double s) {
    if (!same_bits(s, yscale_)) yscale_ = s, reshaped();
  }
  void set_scale(double s) {
    set_xscale(s);
    set_yscale(s);
  }
  // The animation: the frame shown is image_index's whole part, stepped by
  // image_speed each frame.
  double image_index() const { return asleep_ ? slept_index() : image_index_; }
  double image_speed() const { return image_speed_; }
  void set_image_index(double i) {
    if (!same_bits(i, image_index())) wake(), image_index_ = i;
  }
  void set_image_speed(double s) {
    if (!same_bits(s, image_speed_)) wake(), image_speed_ = s;
  }
  bool visible = true;
  int depth = 0;

  double hspeed() const { return hspeed_; }
  double vspeed() const { return vspeed_; }
  double speed() const { return speed_; }
  double direction() const { return direction_; }
  void set_hspeed(double v);
  void set_vspeed(double v);
  void set_speed(double s);  // speed 0 keeps the direction
  void set_direction(double d);
  void set_motion(double direction, double speed);
  // Reverses one or both velocity components, keeping the speed.
  void reverse_h();
  void reverse_v();

  int sprite_frame() const;

  // --- Timers 0 … 2 -----------------------------------------------------------
  // A timer set to n fires in the n-th frame after it was set; 0 or less stops it.
  void set_timer(int timer, int frames);
  int timer(int timer) const { return alarms_.at(static_cast<size_t>(timer)); }

  // --- Paths ------------------------------------------------------------------
  // Starts following a path; `relative` moves the path's first point to where
  // the instance stands; the path is first turned by `orientation` degrees
  // about its first point.
  void start_path(const Path& path, double speed, PathEnd end, bool relative, double orientation = 0);
  bool on_path() const { return path_ != nullptr; }

  // --- Shape ------------------------------------------------------------------
  const Sprite* sprite() const { return sprite_; }
  void set_sprite(const Sprite* s) {
    if (s != sprite_) sprite_ = s, reshaped();
  }
  // A box that holds the contact shape at the instance's position.
  struct Box {
    double left, top, right, bottom;
    bool meets(const Box& o) const { return (left < o.right) & (o.left < right) & (top < o.bottom) & (o.top < bottom); }
  };
  // Until the shape is placed there, a box round the sprite's reach (which
  // may lie well outside the shape), then the shape's own bounds; kept, like
  // the shape, until the instance moves, turns, scales or changes its sprite.
  Box outer_bounds() const {
    if (!placed_here()) find_outer_bounds();
    return box_;
  }
  // The contact shape at the instance's position (kept until it moves, turns
  // or scales), or at another place.
  const Shape& shape() const;
  Shape shape_at(double px, double py) const;

  // --- Course -----------------------------------------------------------------
  // Does this instance stand as `other` does in everything that its frames to
  // come depend on: the motion, the turn (unless `any_turn`: nothing that
  // matters reads it), the animation, the timers, the path? The kept bounds
  // and shape are left out: they follow from these.
  bool same_course(const Instance& other, bool any_turn) const;
  // A box round the contact shape at any turn.
  Box any_turn_box() const { return reach_box(); }

 private:
  friend class World;
  // By their bytes: the browser's standard library has no std::bit_cast.
  static bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }
  // Tells the world that the instance may move again (see World::run_motion).
  void wake() {
    if (asleep_) wake_up();
  }
  void wake_up();
  // Tells the world of a new shape, if it keeps the bounds of this instance asleep.
  void reshaped() {
    if (asleep_) reshaped_asleep();
  }
  void reshaped_asleep();
  // The animation's frame while asleep: image_index_ stepped once by
  // image_speed_ for every motion step since the instance fell asleep.
  double slept_index() const;
  // The animation one frame on (see instance.cpp).
  static double animation_step(double index, double speed);
  // A whole number that stays exact however many whole steps are added to it
  // in a game's life (World::run_motion puts to sleep only such animations).
  static bool whole(double v) { return std::fabs(v) < 1.0e12 && v == std::floor(v); }
  bool timer_running() const { return std::max(alarms_[0], std::max(alarms_[1], alarms_[2])) > 0; }
  void update_components();
  void find_reach() const;
  void find_outer_bounds() const;
  void place_here() const;  // notes where the bounds are found
  using Pair = double __attribute__((vector_size(16)));
  Box reach_box() const;
  void advance_path();
  // Does the instance still stand where the kept bounds (and the shape, if
  // placed) were found?
  bool placed_here() const {
    // Two numbers at a time: the position, then the turn and the width.
    const auto& k = placed_;
    const auto same = (k.xy == Pair{x_, y_}) & (k.turn == Pair{angle_, xscale_});
    return (same[0] & same[1]) != 0 && k.yscale == yscale_ && k.sprite == sprite_;
  }

  // What the frame's loops test of every instance comes first, so that it
  // stands in the instance's first cache lines.
  double x_ = 0, y_ = 0;
  double xprevious_ = 0, yprevious_ = 0;
  double gravity_ = 0;
  double angle_ = 0, xscale_ = 1, yscale_ = 1;
  double image_index_ = 0, image_speed_ = 1;
  const KindInfo* kind_ = nullptr;
  const Sprite* sprite_ = nullptr;
  World* world_ = nullptr;  // the world it lives in, told when a timer starts
  bool active_ = true;
  bool destroyed_ = false;
  bool pointer_inside_ = false;
  bool polar_ = false;
  // Left out of the motion step until a change wakes it; image_index_ is then
  // that of the motion step numbered slept_from_ (World's count of them).
  bool asleep_ = false;
  bool timed_ = false;  // in the world's list of instances with timers
  uint32_t slot_ = 0;  // where it stands in the world's list
  long slept_from_ = 0;  // the components are those of speed_ and direction_, as set_speed would make them
  mutable bool shape_placed_ = false;  // shape_ holds the shape at placed_
  std::array<int, 3> alarms_{-1, -1, -1};
  double hspeed_ = 0, vspeed_ = 0, speed_ = 0, direction_ = 0;
  // Where the outer bounds (and the shape, when shape_placed_) were found,
  // and the bounds: the shape's own once it is placed, else a box from the
  // sprite's reach.
  mutable struct {
    Pair xy{std::numeric_limits<double>::quiet_NaN(), 0};  // no place yet
    Pair turn{0, 0};  // angle and xscale
    double yscale = 0;
    const Sprite* sprite = nullptr;
  } placed_;
  mutable Box box_{};
  // How far the sprite's contact shape reaches from its origin at scale 1,
  // for ruling out contacts without placing the shape.
  mutable double reach_ = 0;
  mutable const Sprite* reach_sprite_ = nullptr;
  int id_ = 0;
  std::string role_;

  mutable Shape shape_;

  const Path* path_ = nullptr;
  double path_speed_ = 0, path_pos_ = 0;
  double path_length_ = 0;  // the path's length, measured once at its start
  PathEnd path_end_ = PathEnd::reverse;
  Vec2 path_shift_;  // added to every turned path point
  double path_orientation_ = 0;
};

}  // namespace carom
