// Push-button feedback, shared by every button of the game: pressing over it
// scales it to 1.2, the pointer leaving it scales it back, and releasing over
// it scales it back, plays the click and performs the button's action.
// Buttons that go to another scene defer their action with frame timer 0.
//
// A button states its deviations by overriding the hooks: `can_press`,
// `can_release` (guards on the shared flags) and the two scales. A button
// may name keys that work it (`is_key`): pressing one is a release over it.
//
// Once the player has chosen a way out of a screen (a deferred button counts
// down to its scene change), the screen takes no other choice: every other
// button ignores releases and keys until the scene changes, so a stray key
// or tap in those frames cannot drop the choice. The chosen button itself
// may be released again, which starts its wait again.
#pragma once

#include "common/sound.h"
#include "runtime/keys.h"
#include "runtime/world.h"

namespace carom {

// Is the running scene on its way out: a scene change asked for in this
// frame, or a button's deferred one counting down?
bool scene_change_coming(const World& w);

class PushButton : public Instance {
 public:
  // Counting down to the scene change of its own release.
  virtual bool counting_down() const { return false; }

  void on_press(World& w) override {
    if (can_press(w)) set_scale(pressed_scale());
  }
  void on_leave(World& w) override {
    if (can_leave(w)) set_scale(rest_scale());
  }
  void on_release(World& w) override {
    if (!can_release(w) || (!counting_down() && scene_change_coming(w))) return;
    set_scale(rest_scale());
    click(w);
    act(w);
  }
  void on_key_press(World& w, int key) override {
    if (is_key(key)) on_release(w);
  }

 protected:
  virtual bool can_press(World&) { return true; }
  virtual bool can_leave(World&) { return true; }
  virtual bool can_release(World&) { return true; }
  virtual bool is_key(int /*key*/) const { return false; }
  virtual double rest_scale() const { return 1.0; }
  virtual double pressed_scale() const { return 1.2; }
  // The action of a release, after the scale and the click.
  virtual void act(World& w) = 0;
};

// A button whose action waits for frame timer 0 (5 or 6 frames). A second
// release within the delay starts the wait again.
class DeferredButton : public PushButton {
 public:
  explicit DeferredButton(int delay) : delay_(delay) {}
  bool counting_down() const override { return timer(0) > 0; }
  void on_timer(World& w, int timer) override {
    if (timer == 0) fire(w);
  }

 protected:
  void act(World& w) override {
    before_wait(w);
    set_timer(0, delay_);
  }
  // What the release does at once, before the wait.
  virtual void before_wait(World&) {}
  // What happens when the wait is over.
  virtual void fire(World& w) = 0;

 private:
  int delay_;
};

}  // namespace carom
