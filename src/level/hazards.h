// The hazards: kill bricks (moved by the per-level rules), blades, circles,
// jaws and static hazards, and the harmless `magic`. None of them looks at
// whether the level is frozen: they move on while it is paused or won.
#pragma once

#include <optional>

#include "level/hazard_rules.h"
#include "runtime/world.h"

namespace carom {

class KillBrick final : public Instance {
 public:
  // Binds the rules of its level and brick; starts its path, and the
  // level-53 train's first timer.
  void on_create(World& w) override;
  // Swinging between bounds, and the level-45 run.
  void on_update(World& w) override;
  // The train's later cars, one timer each.
  void on_timer(World& w, int timer) override;
  // The level-45 wrap: any kill brick leaving the scene puts the runner back.
  void on_outside(World& w) override;
  bool same_course(const KillBrick& o) const {
    return rules_.swing == o.rules_.swing && rules_.run == o.rules_.run && rules_.runs == o.rules_.runs &&
           rules_.train == o.rules_.train && rules_.path == o.rules_.path;
  }

 private:
  BrickRules rules_;  // bound at creation from its level and its role
  std::optional<SwingRule> own_swing_;  // a made level's swing, held by value so copies of the world keep it
};

// A blade; it turns at a rate fixed per level (many levels: not at all).
class Heli final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
  bool same_course(const Heli& o) const { return rate_ == o.rate_; }

 private:
  double rate_ = 0;  // degrees a frame, bound at creation
};

class Circle final : public Instance {
 public:
  void on_update(World& w) override;
  bool same_course(const Circle&) const { return true; }  // it keeps nothing of its own
};

// Swings up and down between y = 427 and y = 520, in every scene.
class SkullJaw final : public Instance {
 public:
  void on_update(World& w) override;
  bool same_course(const SkullJaw&) const { return true; }  // it keeps nothing of its own
};

// A hazard that stands where it is placed.
class StaticHazard final : public Instance {
 public:
  bool same_course(const StaticHazard&) const { return true; }  // it keeps nothing of its own
};

// Animates; the ball passes through it.
class Magic final : public Instance {
 public:
  void on_create(World& w) override;
  bool same_course(const Magic&) const { return true; }  // it keeps nothing of its own
};

}  // namespace carom
