// The main menu: the title that keeps the music going, the play button, the
// settings button (also the back key's handler), the bouncing balls and the
// platform they bounce on.
#pragma once

#include "common/button.h"

namespace carom {

// Is the menu on its way out: a scene change asked for in this frame, or the
// play button's deferred one still counting down?
bool menu_leaving(World& w);

// While it is active the menu is live: the credits and instructions buttons
// open their boards only then. Loops the music whenever sound is on and it has
// stopped; its scene start and end play the menu's part in the advert cycle.
class MenuTitle final : public Instance {
 public:
  void on_update(World& w) override;
  void on_scene_start(World& w) override;
  void on_scene_end(World& w) override;
};

// Reloads progress and goes to the level map 5 frames after a release. While
// the settings overlay is open the whole release is ignored, click included;
// the press still enlarges it. Enter works it too.
class PlayButton final : public DeferredButton {
 public:
  PlayButton() : DeferredButton(5) {}

 protected:
  bool is_key(int key) const override { return key == keys::enter; }
  bool can_release(World& w) override { return !w.flags.overlay_open; }
  void before_wait(World& w) override;
  void fire(World& w) override;

 public:
  void on_draw(World& w) override;
};

// Opens the settings overlay in the frame of the release. Ignored while the
// overlay is open, and once the menu is on its way out: an overlay opened then
// would be left behind with `overlay_open` set and block the menu on the next visit.
// The back key ends the game, also with the overlay open.
class SettingsButton final : public PushButton {
 public:
  void on_key_press(World& w, int key) override;

 protected:
  bool can_release(World& w) override { return !w.flags.overlay_open && !menu_leaving(w); }
  void act(World& w) override;
};

// A decorative ball: starts above its place, falls, and is thrown up again
// from the platform, squashed while it touches it. It hangs still while the
// settings overlay is open.
class MenuBall final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
};

// What the menu balls bounce on; no behaviour of its own.
class MenuPlatform final : public Instance {};

}  // namespace carom
