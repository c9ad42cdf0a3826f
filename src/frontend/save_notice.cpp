#include "frontend/save_notice.h"

#include <algorithm>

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

void SaveNotice::draw(Canvas& canvas, const View& view, const std::string& text) const {
  if (this_frame_) notice_band(canvas, view, text);
}

void notice_band(Canvas& canvas, const View& view, const std::string& text) {
  constexpr double kLine = 28;
  const double top = view.top + 8;
  int lines = 1;
  for (char c : text) lines += c == '\n';
  canvas.rect(view.left, top, view.left + view.width, top + 4 + kLine * lines, colours::black, 0.7);
  // One line of the band for each line of the text; a line longer than the
  // view (a long file name, a reason in a longer language) is set smaller.
  size_t at = 0;
  for (int i = 0; i < lines; ++i) {
    const size_t end = std::min(text.find('\n', at), text.size());
    const double y = top + 4 + kLine * i;
    canvas.text_in(fonts::small.name, text.substr(at, end - at), view.left + view.width / 2.0, y, colours::white,
                   Align::center, 1, {view.left + 8, y, view.left + view.width - 8, y + kLine});
    at = end + 1;
  }
}

}  // namespace carom
