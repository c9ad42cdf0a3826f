// Quick ways out of a shot that goes nowhere, and the level's number.
#pragma once

#include "common/button.h"

namespace carom {

// The restart button beside the pause button. It stays hidden until a ball
// has flown for 5 seconds of running level, then fades in; a release over it
// then restarts the level as the pause menu's restart does. R restarts the
// level at any time, shown or not, paused or won.
class RetryButton final : public PushButton {
 public:
  static constexpr int kShowAfter = 5 * 60;  // frames of flight
  static constexpr int kFade = 20;           // frames from hidden to shown
  static constexpr double kBesidePause = 56;  // right of the pause button

  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_key_press(World& w, int key) override;
  void on_draw(World& w) override;
  bool shown() const { return flown_ >= kShowAfter; }
  bool same_course(const RetryButton& o) const { return flown_ == o.flown_; }

 protected:
  bool can_press(World& w) override { return shown() && !w.flags.level_frozen; }
  bool can_release(World& w) override { return can_press(w); }
  void act(World& w) override;

 private:
  int flown_ = 0;  // frames a ball has flown while the level ran
};

// Writes "Level N" in the top left corner of the view, on the level's top bar
// (on a phone in larger, black letters).
class LevelNumber final : public Instance {
 public:
  void on_draw(World& w) override;
  bool same_course(const LevelNumber&) const { return true; }  // it keeps nothing of its own
};

// Each level scene, once its placed instances exist, gets the restart button
// beside its pause button and its number.
void add_level_controls(World& w);

}  // namespace carom
