// The settings overlay of the menu: the dimmer, the board, the sound and
// reset checkboxes, the reset notice and the close button. The close button
// also closes the credits and instructions boards.
#pragma once

#include "common/button.h"

namespace carom {

// Sets `overlay_open` and creates the overlay at the scene centre: dimmer, board,
// the two checkboxes and the close button, in that order.
void open_settings(World& w);

// Sound on and off. Its frame is its state (1 = on) and never animates; no
// button feedback.
class SoundCheckbox final : public Instance {
 public:
  void on_create(World& w) override;
  void on_release(World& w) override;
};

// Erases the save file 20 frames after a release, without asking; a second
// release starts the wait again. Closing the overlay first cancels it.
class ResetCheckbox final : public Instance {
 public:
  void on_create(World& w) override;
  void on_release(World& w) override;
  void on_timer(World& w, int timer) override;
};

// Tells that the progress was erased; goes after 120 frames or at the next
// release anywhere. When the disk refused to erase it, it says so instead, and
// that the saved progress is kept.
class ResetNotice final : public Instance {
 public:
  static constexpr const char* kFailed = "Progress could not be erased";
  static constexpr const char* kKept = "Your saved progress is kept";

  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_timer(World& w, int timer) override;
  void on_draw(World& w) override;
  void erase_failed() { failed_ = true; }

 private:
  bool failed_ = false;
};

// Closes the settings overlay or the open board: clears `overlay_open`, removes
// them, brings the deactivated menu back and goes itself. Over the settings
// board it draws the overlay's two labels.
class CloseButton final : public PushButton {
 public:
  void on_draw(World& w) override;

 protected:
  void act(World& w) override;
};

}  // namespace carom
