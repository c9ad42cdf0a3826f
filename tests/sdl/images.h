// Pictures for the renderer's tests: pixel colours, and comparison with the
// committed reference images. CAROM_UPDATE_REFERENCES=1 writes the
// references afresh instead of comparing (look at them before committing).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/sdl/offscreen.h"

namespace carom::test {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

inline Rgb rgb(Uint32 p) { return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)}; }
inline Rgb rgb_at(const sdl::Image& im, int x, int y) { return rgb(im.at(x, y)); }
inline int colour_distance(Rgb a, Rgb b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

inline ::testing::AssertionResult near_colour(const sdl::Image& im, int x, int y, Rgb want, int tolerance) {
  const Rgb got = rgb_at(im, x, y);
  if (colour_distance(got, want) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                       << got.b << "), wanted (" << want.r << ", " << want.g << ", " << want.b
                                       << ") within " << tolerance;
}

// Pictures written for a look, in a folder of the running test's own.
inline std::filesystem::path test_output_dir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "outside-a-test";
  const auto dir = std::filesystem::temp_directory_path() / "carom-test-pictures" / name;
  std::filesystem::create_directories(dir);
  return dir;
}

// Matches when at most `max_share` of the pixels differ by more than
// `tolerance` in any channel. On a mismatch the picture and a map of the
// differences are written next to each other for a look.
inline ::testing::AssertionResult matches_reference(const sdl::Image& got, const std::string& reference,
                                                    int tolerance = 12, double max_share = 0.002) {
  std::string error;
  if (const char* u = std::getenv("CAROM_UPDATE_REFERENCES"); u && std::string(u) == "1") {
    if (!sdl::write_png(got, reference, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess();
  }
  sdl::Image want;
  if (!sdl::read_png(reference, want, error)) return ::testing::AssertionFailure() << error;
  if (want.width != got.width || want.height != got.height) {
    return ::testing::AssertionFailure() << reference << " is " << want.width << "x" << want.height
                                         << ", the picture " << got.width << "x" << got.height;
  }
  sdl::Image diff = got;
  long differing = 0;
  int worst = 0;
  for (size_t i = 0; i < got.pixels.size(); ++i) {
    const int d = colour_distance(rgb(got.pixels[i]), rgb(want.pixels[i]));
    worst = std::max(worst, d);
    const bool off = d > tolerance;
    differing += off;
    diff.pixels[i] = off ? 0xffff00ffu : (0xff000000u | ((got.pixels[i] >> 2) & 0x3f3f3fu));
  }
  const double share = static_cast<double>(differing) / static_cast<double>(got.pixels.size());
  if (share <= max_share) return ::testing::AssertionSuccess();
  const auto stem = std::filesystem::path(reference).stem().string();
  const auto out = test_output_dir();
  sdl::write_png(got, (out / (stem + ".png")).string(), error);
  sdl::write_png(diff, (out / (stem + ".diff.png")).string(), error);
  return ::testing::AssertionFailure() << differing << " pixels (" << share * 100 << "%) differ from " << reference
                                       << " by more than " << tolerance << " (worst " << worst << "); see "
                                       << (out / (stem + ".png")).string();
}

}  // namespace carom::test
