// The window build's word to the player when progress cannot be saved: a
// short band across the top of the view, shown once, for a few seconds, from
// the first frame in which a save has failed. (The headless runner says it
// on standard error only.)
#pragma once

#include <string>

#include "runtime/platform.h"

namespace carom {

// A short band of text across the top of the view, over the frame: a line
// of the band for each line of the text.
void notice_band(Canvas& canvas, const View& view, const std::string& text);

class SaveNotice {
 public:
  static constexpr const char* kText = "Progress cannot be saved";
  static constexpr int kFrames = 240;  // four seconds

  // Called once a frame, after the frame is stepped, with whether a save is
  // failing now.
  void frame(bool unsaved);
  // Draws the notice over the frame drawn last, while it shows.
  void draw(Canvas& canvas, const View& view, const std::string& text = kText) const;
  bool showing() const { return left_ > 0; }

 private:
  bool shown_ = false;    // once per run
  int left_ = 0;          // frames it still shows after this one
  bool this_frame_ = false;  // it shows in this frame
};

}  // namespace carom
