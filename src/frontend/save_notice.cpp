#include "frontend/save_notice.h"

#include "common/fonts.h"

namespace carom {

void SaveNotice::frame(bool unsaved) {
  if (unsaved && !shown_) {
    shown_ = true;
    left_ = kFrames;
  }
  this_frame_ = left_ > 0;
  if (this_frame_) --left_;
}

void SaveNotice::draw(Canvas& canvas, const View& view) const {
  if (!this_frame_) return;
  const double top = view.top + 8, height = 32;
  canvas.rect(view.left, top, view.left + view.width, top + height, colours::black, 0.7);
  canvas.text(fonts::small.name, kText, view.left + view.width / 2.0, top + 4, colours::white, Align::center, 1);
}

}  // namespace carom
