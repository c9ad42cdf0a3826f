// Setting a text inside the box it must stay in. A text is drawn from its
// anchor (its first line's top, at its left or its middle); at the player's
// larger text size it may no longer fit its button, board or line. Then it is
// broken at its spaces onto more lines, or drawn smaller: at the largest size
// at which it fits, and never below its own size unless even that overflows.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/platform.h"

namespace carom {

struct TextLayout {
  int pixels = 0;                  // the font's size it is drawn at
  std::vector<std::string> lines;  // its lines, top to bottom (empty ones keep their place)
};

// Widths and line heights of the text's font, at a size in pixels, in the
// units of the box.
struct TextMeasure {
  std::function<double(int pixels, std::string_view line)> width;
  std::function<double(int pixels)> line_height;
};

// The text's own lines (separated by '#').
std::vector<std::string> text_lines(std::string_view text);

// Does the text, set as `lines` at `pixels`, stay inside the box?
bool fits(const std::vector<std::string>& lines, int pixels, double x, double y, Align align, const TextBox& box,
          const TextMeasure& m);

// How the text is set: at `wanted` pixels as written where that fits; else
// the largest size from `wanted` down to `own` at which it fits as written
// or broken at its spaces; else, below `own`, the largest that fits, down to
// 1 pixel; where not even that fits (an anchor outside its box), at `own` as
// written.
TextLayout lay_out(std::string_view text, double x, double y, Align align, const TextBox& box, int own, int wanted,
                   const TextMeasure& m);

}  // namespace carom
