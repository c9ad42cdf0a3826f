// Setting a text in its box, with a font whose letters are half as wide as it
// is tall and whose lines are as high as its size.
#include <gtest/gtest.h>

#include "runtime/text_layout.h"

namespace carom {
namespace {

const TextMeasure kFont{[](int px, std::string_view line) { return px * 0.5 * static_cast<double>(line.size()); },
                        [](int px) { return static_cast<double>(px); }};

struct Case {
  const char* what;
  const char* text;
  Align align;
  TextBox box;   // the anchor is (100, 0)
  int own, wanted;
  int pixels;    // the size it is set at
  std::vector<std::string> lines;
};

TEST(TextLayout, SetsEachTextAtTheLargestSizeThatStaysInItsBox) {
  const Case cases[] = {
      {"fits as written at the player's size", "Sound", Align::left, {0, 0, 200, 40}, 20, 30, 30, {"Sound"}},
      {"steps down to the largest width that fits", "Sound", Align::left, {0, 0, 160, 40}, 20, 30, 24, {"Sound"}},
      {"a centred text counts its nearer side twice", "abcd", Align::center, {80, 0, 300, 40}, 20, 30, 20, {"abcd"}},
      {"breaks at spaces where there is height", "aa bb cc", Align::left, {0, 0, 180, 100}, 20, 30, 30,
       {"aa bb", "cc"}},
      {"keeps the text's own lines and empty ones", "aa##bb", Align::left, {0, 0, 200, 100}, 20, 30, 30,
       {"aa", "", "bb"}},
      {"goes below its own size only when that overflows", "abcdefghij", Align::left, {0, 0, 180, 40}, 20, 30, 16,
       {"abcdefghij"}},
      {"an anchor outside its box keeps the own size", "ab", Align::left, {200, 0, 300, 40}, 20, 30, 20, {"ab"}},
  };
  for (const Case& c : cases) {
    const TextLayout set = lay_out(c.text, 100, 0, c.align, c.box, c.own, c.wanted, kFont);
    EXPECT_EQ(set.pixels, c.pixels) << c.what;
    EXPECT_EQ(set.lines, c.lines) << c.what;
  }
}

}  // namespace
}  // namespace carom
