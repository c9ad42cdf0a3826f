// The in-level pause: the pause button, which freezes the level and opens the
// pause menu, and the menu's resume and restart buttons. The dimmer, the
// board and the home button stand in common/overlay.h; the levels button is
// the level-complete board's ButtonLevels.
#pragma once

#include <vector>

#include "common/button.h"

namespace carom {

inline bool is_pause_key(int key);

// Freezes the level and opens the pause menu. It ignores releases while the
// level is frozen (paused or won), and unlike other buttons it keeps its
// pressed scale after a release until the pointer leaves it. Every frame it
// puts the banner advert in view while the level is frozen and out of it
// while the level runs.
// P, Space and the back key work it as a release does.
class PauseButton final : public PushButton {
 public:
  void on_create(World& w) override;
  void on_release(World& w) override;
  void on_update(World& w) override;
  // The window lost the focus: a level in play, with the ball in flight or
  // waiting on the arrow, pauses as a release here pauses it (without the
  // click), so the player comes back to the pause menu.
  void on_focus_lost(World& w) override;
  bool same_course(const PauseButton&) const { return true; }  // it keeps nothing of its own

 protected:
  bool is_key(int key) const override { return is_pause_key(key); }
  void act(World& w) override;

 private:
  void pause(World& w);
};

// Runs the level again: the dimmer goes at once, a new launch control comes
// 2 frames later (so neither this release nor the next frame's launches the
// ball), and the rest of the menu goes 3 frames later. Draws the title.
// The pause keys resume too, once: in the frames before the menu goes they
// belong to the pause button again.
class ResumeButton final : public PushButton {
 public:
  void on_key_press(World& w, int key) override;
  void on_timer(World& w, int timer) override;
  void on_draw(World& w) override;

 protected:
  void act(World& w) override;

 private:
  bool resumed_ = false;
  std::vector<int> closing_;  // the menu's parts that were up at the release
};

// Plays the level again from its start, unfrozen.
class RestartButton final : public PushButton {
 public:
  void on_draw(World& w) override;

 protected:
  void act(World& w) override;
};

// The keys that pause a running level and resume a paused one.
inline bool is_pause_key(int key) { return key == keys::p || key == keys::space || key == keys::back; }

// What the pause menu's restart does after its click: the level starts again
// unfrozen, and the menu goes with the scene.
void restart_level(World& w);

}  // namespace carom
