#include "frontend/save_notice.h"

namespace carom {

void SaveNotice::frame(bool unsaved, Canvas& canvas, const View& view) {
  if (unsaved && !shown_) {
    shown_ = true;
    left_ = kFrames;
  }
  if (left_ <= 0) return;
  --left_;
  const double top = view.top + 8, height = 32;
  canvas.rect(view.left, top, view.left + view.width, top + height, colours::black, 0.7);
  canvas.text("fnt_small", kText, view.left + view.width / 2.0, top + 4, colours::white, Align::center, 1);
}

}  // namespace carom
