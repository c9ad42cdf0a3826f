// The player's own settings, on a board opened from the settings overlay:
// the music's and the effects' volumes (sliders), sound on or off, reduced
// motion, the text's size and the language. Every change holds at once and is
// kept in the settings file (progress/preferences.h).
//
// The board is one instance that reads the pointer and the keys itself: a
// press on a slider's track sets it and dragging moves it; a release on a row
// works it (a box switches, a choice moves on to the next). Up and Down move
// between the rows, Left and Right change the row's value, Enter works it,
// and the back key or "Done" closes the board.
#pragma once

#include "common/button.h"

namespace carom {

// The settings overlay's button that opens the board: it hides the overlay
// (deactivating everything) and puts the board in its place.
class PreferencesButton final : public PushButton {
 public:
  void on_create(World& w) override;
  void on_draw(World& w) override;

 protected:
  bool can_release(World& w) override;
  double rest_scale() const override { return 0.6; }
  double pressed_scale() const override { return 0.72; }
  void act(World& w) override;
};

class PreferencesBoard final : public Instance {
 public:
  enum class Row { music, effects, sound, motion, text, language, done };

  void on_update(World& w) override;
  void on_key_press(World& w, int key) override;
  void on_draw(World& w) override;

  Row focused() const { return focus_; }

 private:
  // Changes the row's value one step up (+1) or down (-1); 0 works it as a tap does.
  void change(World& w, Row row, int step);
  void set_volume(World& w, Row row, double x, bool keep);
  void close(World& w);

  Row focus_ = Row::music;
  bool keyed_ = false;  // the keys moved the focus: the ring shows
  bool dragging_ = false;
  Row pressed_ = Row::done;
  bool press_on_row_ = false;
};

}  // namespace carom
