// The window's notice that progress cannot be saved: once, for a few seconds,
// from the first failing save, drawn over the frame where the player sees it.
#include <gtest/gtest.h>

#include "frontend/save_notice.h"
#include "images.h"
#include "runtime/headless/headless.h"
#include "runtime/sdl/offscreen.h"

namespace carom {
namespace {

View wide_view() {
  View v;
  v.left = -40;
  v.top = 0;
  v.width = 1040;
  v.height = 480;
  v.port = {0, 0, 1040, 480};
  return v;
}

int notices_drawn(const headless::RecordingCanvas& c) {
  int n = 0;
  for (const auto& t : c.texts()) n += t.text == SaveNotice::kText;
  return n;
}

TEST(SaveNotice, ShowsOnceFromTheFirstFailingSaveForItsTime) {
  SaveNotice notice;
  headless::RecordingCanvas canvas;
  // Saves succeed for a while, then fail, succeed again and fail again.
  std::vector<bool> unsaved(10, false);
  unsaved.resize(10 + 30, true);
  unsaved.resize(10 + 30 + 20, false);
  unsaved.resize(10 + 30 + 20 + 600, true);
  int shown = 0, first = -1;
  for (size_t f = 0; f < unsaved.size(); ++f) {
    canvas.begin_frame(wide_view(), 960, 640);
    notice.frame(unsaved[f]);
    notice.draw(canvas, wide_view());
    canvas.end_frame();
    if (notices_drawn(canvas)) {
      if (first < 0) first = static_cast<int>(f);
      ++shown;
    }
  }
  EXPECT_EQ(first, 10);
  EXPECT_EQ(shown, SaveNotice::kFrames) << "one showing, not one for each failure";
}

TEST(SaveNotice, IsABandAcrossTheTopOfTheView) {
  sdl::Offscreen screen(CAROM_SOURCE_ASSETS, nullptr);
  SaveNotice notice;
  const View v = wide_view();
  const sdl::Image im = screen.draw(1040, 480, [&](Canvas& c) {
    c.scene("rm_level1");
    c.begin_frame(v, 960, 640);
    c.end_frame();
    notice.frame(true);
    notice.draw(c, v);
  });
  std::string error;
  sdl::write_png(im, (test::test_output_dir() / "save_notice.png").string(), error);
  // The band darkens the backdrop from edge to edge; the text is light.
  const test::Rgb below = test::rgb_at(im, 5, 200), band = test::rgb_at(im, 5, 20);
  EXPECT_LT(band.r + band.g + band.b, below.r + below.g + below.b);
  EXPECT_LT(test::rgb_at(im, 1035, 20).b, below.b);
  int light = 0;
  for (int x = 300; x < 740; ++x) {
    for (int y = 10; y < 40; ++y) light += test::colour_distance(test::rgb_at(im, x, y), {255, 255, 255}) < 60;
  }
  EXPECT_GT(light, 100) << "the text shows";
}

// A line longer than the view (a dropped file's long name before the reason
// it was refused) is set smaller, inside the band's margins.
TEST(SaveNotice, ABandLineLongerThanTheViewStaysInIt) {
  sdl::Offscreen screen(CAROM_SOURCE_ASSETS, nullptr);
  const View v = wide_view();
  const std::string line = "a-dropped-file-with-a-very-long-name-indeed.json: level: proof 0: win: field \"angle\" "
                           "must lie from 0 to 360, and a little more";
  const sdl::Image im = screen.draw(1040, 480, [&](Canvas& c) {
    c.scene("rm_level1");
    c.begin_frame(v, 960, 640);
    c.end_frame();
    notice_band(c, v, "This file cannot be opened:\n" + line);
  });
  int light_inside = 0, light_edges = 0;
  for (int y = 8; y < 70; ++y) {
    for (int x = 0; x < 1040; ++x) {
      const bool light = test::colour_distance(test::rgb_at(im, x, y), {255, 255, 255}) < 60;
      (x < 6 || x >= 1034 ? light_edges : light_inside) += light;
    }
  }
  EXPECT_GT(light_inside, 200) << "the text shows";
  EXPECT_EQ(light_edges, 0) << "the line runs to the view's edges";
}

}  // namespace
}  // namespace carom
