// The fitted view: worked values and extreme displays.
#include <gtest/gtest.h>

#include <cmath>

#include "shell/fitting.h"

namespace carom {
namespace {

TEST(FitView, WorkedValues) {
  struct Case {
    int dw, dh;
    int vw, vh;
    double left, top;
  };
  // One side stays at its minimum, 720 wide or 480 high; the other grows to the display's shape,
  // evenly about the 720 x 480 area at (120, 80). For 1920 x 1080 the width is 480 * 1920 / 1080 =
  // 853.3, rounded to 853, and left is 120 - (853 - 720) / 2 = 53.5.
  const Case cases[] = {
      {720, 480, 720, 480, 120, 80},    // desktop, 3:2
      {1920, 1080, 853, 480, 53.5, 80},  // 16:9
      {1280, 800, 768, 480, 96, 80},    // 16:10
      {1024, 768, 720, 540, 120, 50},   // 4:3
      {2000, 1000, 960, 480, 0, 80},    // 2:1
      {3000, 1000, 1440, 480, -240, 80},  // wider than 2:1: past the reference area on both sides
      {800, 800, 720, 720, 120, -40},   // narrower than 9:8
      {480, 720, 720, 1080, 120, -220},  // taller than wide
  };
  for (const Case& c : cases) {
    const View v = fit_view(c.dw, c.dh);
    EXPECT_EQ(v.width, c.vw) << c.dw << "x" << c.dh;
    EXPECT_EQ(v.height, c.vh) << c.dw << "x" << c.dh;
    // Exact comparison holds because the expected values are whole or half numbers; left has to
    // come from the rounded width, as 853.33 would give 53.33.
    EXPECT_EQ(v.left, c.left) << c.dw << "x" << c.dh;
    EXPECT_EQ(v.top, c.top) << c.dw << "x" << c.dh;
    EXPECT_EQ(v.port, (std::array<int, 4>{0, 0, c.dw, c.dh}));
  }
}

TEST(FitView, ExtremeShapesStayFinite) {
  for (auto [w, h] : {std::pair{10000, 1}, std::pair{1, 10000}, std::pair{100000, 1}, std::pair{1, 100000}}) {
    const View v = fit_view(w, h);
    EXPECT_GE(v.width, 720);
    EXPECT_GE(v.height, 480);
    EXPECT_TRUE(std::isfinite(v.left) && std::isfinite(v.top));
  }
  // The long side is the minimum times the ratio: 480 * 10000 here, 720 * 10000 below.
  EXPECT_EQ(fit_view(10000, 1).width, 4800000);
  EXPECT_EQ(fit_view(1, 10000).height, 7200000);
}

}  // namespace
}  // namespace carom
