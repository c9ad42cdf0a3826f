/*
 * Finds the size and line breaks at which a text stays inside its box. lay_out splits the text at
 * its '#' marks, then tries sizes downwards, asking fits about the lines as written and then about
 * the ones wrap breaks at spaces. All widths and heights come from the caller's TextMeasure, so
 * nothing here touches a font.
 */
#include "runtime/text_layout.h"

#include <algorithm>

namespace carom {

// Empty pieces are kept: "A##B" gives "A", "" and "B", and an empty text gives one empty line.
std::vector<std::string> text_lines(std::string_view text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find('#', start);
    out.emplace_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

namespace {

// The width a line may take from the anchor.
double room(double x, Align align, const TextBox& box) {
  // Centred text grows both ways, so the nearer edge decides: an anchor at 30 in a box from 0 to
  // 100 leaves 60. An anchor outside the box gives a negative width.
  return align == Align::center ? 2 * std::min(x - box.left, box.right - x) : box.right - x;
}

// The lines broken at their spaces so that each is at most `width` wide;
// false where one word alone is wider.
bool wrap(const std::vector<std::string>& lines, int pixels, double width, const TextMeasure& m,
          std::vector<std::string>& out) {
  out.clear();
  for (const std::string& line : lines) {
    if (m.width(pixels, line) <= width) {
      out.push_back(line);
      continue;
    }
    std::string current;
    size_t i = 0;
    while (i < line.size()) {
      const size_t space = line.find(' ', i);
      const std::string word = line.substr(i, space == std::string::npos ? std::string::npos : space - i);
      i = space == std::string::npos ? line.size() : space + 1;
      // Runs of spaces collapse, but only in a line that is being broken.
      if (word.empty()) continue;
      const std::string longer = current.empty() ? word : current + " " + word;
      if (m.width(pixels, longer) <= width) {
        current = longer;
      } else {
        // The word must also fit by itself, since it is about to begin a new line.
        if (current.empty() || m.width(pixels, word) > width) return false;
        out.push_back(current);
        current = word;
      }
    }
    out.push_back(current);
  }
  return true;
}

}  // namespace

bool fits(const std::vector<std::string>& lines, int pixels, double x, double y, Align align, const TextBox& box,
          const TextMeasure& m) {
  if (y < box.top || x < box.left || x > box.right) return false;
  if (y + static_cast<double>(lines.size()) * m.line_height(pixels) > box.bottom) return false;
  const double width = room(x, align, box);
  return std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return m.width(pixels, l) <= width; });
}

TextLayout lay_out(std::string_view text, double x, double y, Align align, const TextBox& box, int own, int wanted,
                   const TextMeasure& m) {
  const std::vector<std::string> lines = text_lines(text);
  own = std::max(1, own);
  wanted = std::max(own, wanted);
  const double width = room(x, align, box);
  std::vector<std::string> wrapped;
  // At a size: as written, else broken onto more lines.
  auto at = [&](int pixels) -> const std::vector<std::string>* {
    if (fits(lines, pixels, x, y, align, box, m)) return &lines;
    // Broken lines count only when there are more of them than before.
    if (width > 0 && wrap(lines, pixels, width, m, wrapped) && wrapped.size() > lines.size() &&
        fits(wrapped, pixels, x, y, align, box, m)) {
      return &wrapped;
    }
    return nullptr;
  };
  // Going down from the largest size, the first fit is the answer.
  for (int pixels = wanted; pixels >= 1; --pixels) {
    if (const auto* set = at(pixels)) return {pixels, *set};
  }
  return {own, lines};
}

}  // namespace carom
