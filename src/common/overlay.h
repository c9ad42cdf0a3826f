// Pieces that stand over a scene on several screens: the dimmer, the board
// (the pause menu's and the settings overlay's), and the home button (in the
// pause menu and on the level map).
#pragma once

#include "common/button.h"
#include "common/follower.h"
#include "common/scene_names.h"

namespace carom {

// Draws black at opacity 0.6 over the whole scene and the whole view, then sets the opacity back
// to 1 (the drawing colour stays black).
class BlackScreen final : public Instance {
 public:
  void on_draw(World& w) override;
};

// The board: shows its sprite; no behaviour of its own.
class PauseMenu final : public Instance {};

// Back to the menu, 6 frames after a release. On the level map it rests at
// 0.8, grows to 1 while pressed, and travels with the page scroller.
class HomeButton final : public DeferredButton {
 public:
  HomeButton() : DeferredButton(6) {}
  void on_update(World& w) override;
  // Called by the level map's set-up: from now on it rests at 0.8 and keeps
  // its place on the screen while `leader` slides the view.
  void stand_on_map(World& w, KindId leader);

 protected:
  double rest_scale() const override { return on_map_ ? 0.8 : 1.0; }
  double pressed_scale() const override { return on_map_ ? 1.0 : 1.2; }
  void before_wait(World& w) override { w.flags.level_frozen = false; }
  void fire(World& w) override { w.go_to(scenes::menu.name); }

 private:
  bool on_map_ = false;
  Follower follower_;
};

}  // namespace carom
