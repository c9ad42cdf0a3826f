// Playing without a pointer: a gamepad, and the keyboard's focus ring.
//
// Outside play (menus, the level map, the boards, a paused or finished level)
// the arrow keys and the pad's d-pad (or its left stick) move a focus ring
// between the buttons in sight, the topmost layer only (what stands over a
// dimmer); Enter or the pad's A works the focused button as a tap on it would.
// The ring shows from the first such move and goes when the pointer is used.
// On the level map Left and Right turn the page where no button lies that way,
// and the shoulder buttons turn it at once.
//
// In play the d-pad and the left stick turn the arrow (a shoulder button held:
// finer), A fires, Start pauses; B is the back key everywhere. A pad pulled
// out during play pauses the level.
//
// Everything here goes to the world as the keys and taps it already knows, so
// a player who never touches a pad or the focus keys meets the game unchanged.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "runtime/keys.h"
#include "runtime/platform.h"
#include "runtime/world.h"

namespace carom {

std::optional<PadButton> pad_button_by_name(std::string_view name);

class Navigator {
 public:
  // A key from the keyboard (the game's code): passed on to the world unless
  // the focus ring takes it.
  void key(World& w, bool down, int key);
  void pad_button(World& w, PadButton b, bool down);
  // The left stick, each axis from -1 to 1 (y grows downward).
  void pad_stick(World& w, double x, double y);
  void pad_connected(World& w, bool connected);
  bool pad_present() const { return pads_ > 0; }
  // The pointer was used: the ring goes.
  void pointer_used() { shown_ = false; }
  // Once before every frame: the stick's turning and the second half of a tap.
  void before_step(World& w);

  // The ring's box in scene coordinates, while it shows.
  std::optional<Instance::Box> ring(const World& w) const;
  // The focused instance's id (0: none).
  int focused() const { return shown_ ? focus_ : 0; }

 private:
  bool in_play(const World& w) const;
  void move(World& w, int dx, int dy, int key);
  void activate(World& w);
  void send(World& w, int key, bool down);

  int focus_ = 0;        // id of the focused instance
  int scene_ = -1;       // the scene of the last frame
  bool shown_ = false;
  bool release_due_ = false;  // a tap's release goes with the next frame
  Vec2 tap_at_{};
  long press_frame_ = 0;
  int pads_ = 0;
  double stick_x_ = 0, stick_y_ = 0;
  double turn_owed_ = 0;   // arrow keys the stick owes the world
  bool stick_armed_ = true;  // outside play: the stick moves the ring once a push
  bool fine_ = false;      // a shoulder button held in play
  int repeat_key_ = 0, repeat_in_ = 0;  // a d-pad direction held in play
};

// Draws the focus ring over each frame.
class FocusRingCanvas final : public PassCanvas {
 public:
  // `world` tells the world being drawn (nullptr: none yet).
  FocusRingCanvas(Canvas& inner, const Navigator& nav, std::function<const World*()> world)
      : PassCanvas(inner), nav_(nav), world_(std::move(world)) {}
  void end_frame() override;

 private:
  const Navigator& nav_;
  std::function<const World*()> world_;
};

}  // namespace carom
