// The two screens at the ends of the game: the logo, which fades in with its
// sound and turning flashes and goes on to the menu after 120 frames, and the
// closing screen after the last level, which thanks the player.
#pragma once

#include "runtime/world.h"

namespace carom {

// Fades the whole logo scene in, shows the flashes at frame 80 and goes to
// the menu at frame 120; the menu is drawn opaque again.
class LogoControl final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_timer(World& w, int timer) override;
  void on_scene_end(World& w) override;

 private:
  double opacity_ = 0;
};

// A flash beside the logo: hidden until the control shows it, half size,
// turning 2 degrees a frame from its creation on.
class LogoFlash final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
};

// The logo picture; no behaviour of its own.
class Logo final : public Instance {};

// The closing screen's thank-you text, drawn in place of a sprite. Once the
// player has had a moment to read it, a tap or the back key goes back to the
// level map; before that they are not taken, so a tap meant for the last
// board does not skip the screen.
class AllComplete final : public Instance {
 public:
  static constexpr int kReadFrames = 60;

  void on_create(World& w) override;
  void on_timer(World& w, int timer) override;
  void on_update(World& w) override;
  void on_key_release(World& w, int key) override;
  void on_draw(World& w) override;

 private:
  bool read_ = false;  // the moment has passed
};

}  // namespace carom
