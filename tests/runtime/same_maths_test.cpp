// The simulation's own maths: close to the library's everywhere, exact where
// levels need it to be, and right in every quarter.
#include <gtest/gtest.h>

#include <cmath>

#include "runtime/same_maths.h"

namespace carom {
namespace {

TEST(SameMaths, SineAndCosineAgreeWithTheLibraryToAFewUnitsInTheLastPlace) {
  double worst = 0;
  for (int i = -7200; i <= 7200; ++i) {
    const double deg = i * 0.1 + 1e-9 * (i % 7);
    double s = 0, c = 0;
    same::sin_cos_degrees(deg, s, c);
    // The library's, on the angle within one turn (as the game's are).
    const double turn = std::fmod(deg, 360.0) < 0 ? std::fmod(deg, 360.0) + 360.0 : std::fmod(deg, 360.0);
    const double rad = turn * 3.14159265358979323846 / 180.0;
    worst = std::max({worst, std::fabs(s - std::sin(rad)), std::fabs(c - std::cos(rad))});
  }
  EXPECT_LT(worst, 2e-15);  // a few units in the last place of the angle in radians
}

TEST(SameMaths, RightAnglesAreExact) {
  const struct {
    double deg, s, c;
  } cases[] = {{0, 0, 1}, {90, 1, 0}, {180, 0, -1}, {270, -1, 0}, {360, 0, 1}, {-90, -1, 0}, {450, 1, 0}};
  for (const auto& k : cases) {
    double s = 9, c = 9;
    same::sin_cos_degrees(k.deg, s, c);
    EXPECT_EQ(s, k.s) << k.deg;
    EXPECT_EQ(c, k.c) << k.deg;
  }
}

TEST(SameMaths, ArcTangentInEveryQuarter) {
  for (double y : {-3.0, -1.0, -0.25, 0.0, 0.25, 1.0, 3.0}) {
    for (double x : {-3.0, -1.0, -0.25, 0.25, 1.0, 3.0}) {
      EXPECT_NEAR(same::atan2(y, x), std::atan2(y, x), 1e-15) << y << ", " << x;
    }
  }
  EXPECT_EQ(same::atan2(0.0, 5.0), 0.0);
  EXPECT_NEAR(same::atan2(5.0, 0.0), std::atan2(5.0, 0.0), 1e-15);
  EXPECT_EQ(same::length(3, 4), 5);
}

}  // namespace
}  // namespace carom
