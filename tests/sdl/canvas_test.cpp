// The SDL canvas on the software renderer, with small fixture pictures whose
// pixels are known: placement through the view, turning, mirroring, frames,
// opacity and colour, sharp pictures for large windows, texts and their
// lines, rectangles and backdrops.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "images.h"
#include "runtime/assets.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/offscreen.h"
#include "shell/fitting.h"
#include "support/temp_dir.h"

namespace carom::sdl {
namespace {

using test::near_colour;
using test::Rgb;

const std::string kArt = std::string(CAROM_TEST_FIXTURES) + "/sdl/fixtures/art";
const Rgb kWhite{255, 255, 255}, kBlack{0, 0, 0}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255},
    kYellow{255, 255, 0}, kMagenta{255, 0, 255};

Sprite make_sprite(const std::string& name, int w, int h, Vec2 origin, int frames = 1) {
  Sprite s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.origin = origin;
  s.frames = frames;
  return s;
}

View plain_view(int w, int h) {
  View v;
  v.width = w;
  v.height = h;
  v.port = {0, 0, w, h};
  return v;
}

class CanvasTest : public ::testing::Test {
 protected:
  // Draws one frame of a 100 × 100 scene shown whole, onto 100 × 100 pixels.
  Image frame(const std::function<void(Canvas&)>& draw, const View& view = plain_view(100, 100), int out_w = 100,
              int out_h = 100, const std::string& scene = "rm_none", int scene_w = 100) {
    return offscreen_.draw(out_w, out_h, [&](Canvas& c) {
      c.scene(scene);
      c.begin_frame(view, scene_w, 100);
      draw(c);
      c.end_frame();
    });
  }
  std::ostringstream log_;
  Offscreen offscreen_{kArt, &log_};
  const Sprite bar_ = make_sprite("spr_bar", 20, 4, {0, 2});
  const Sprite frames_ = make_sprite("spr_frames", 10, 10, {0, 0}, 2);
};

TEST_F(CanvasTest, TurnsCounterclockwiseAboutTheOrigin) {
  const Image im = frame([&](Canvas& c) { c.sprite(bar_, 0, 50, 50, 1, 1, 90, 1, colours::white); });
  EXPECT_TRUE(near_colour(im, 50, 40, kWhite, 10));  // pointing up
  EXPECT_TRUE(near_colour(im, 50, 60, kBlack, 10));
  EXPECT_TRUE(near_colour(im, 60, 50, kBlack, 10));
}

TEST_F(CanvasTest, ScalesAndMirrorsAboutTheOrigin) {
  Image im = frame([&](Canvas& c) { c.sprite(bar_, 0, 50, 50, -1, 1, 0, 1, colours::white); });
  EXPECT_TRUE(near_colour(im, 40, 50, kWhite, 10));
  EXPECT_TRUE(near_colour(im, 60, 50, kBlack, 10));
  im = frame([&](Canvas& c) { c.sprite(bar_, 0, 50, 50, 2, 1, 0, 1, colours::white); });
  EXPECT_TRUE(near_colour(im, 85, 50, kWhite, 10));
  EXPECT_TRUE(near_colour(im, 95, 50, kBlack, 10));
  EXPECT_TRUE(near_colour(im, 50, 54, kBlack, 10));
}

TEST_F(CanvasTest, DrawsTheFrameAskedForAndWrapsAround) {
  const struct {
    int frame;
    Rgb want;
  } cases[] = {{0, kRed}, {1, kGreen}, {2, kRed}, {-1, kGreen}};
  for (const auto& c : cases) {
    const Image im = frame([&](Canvas& cv) { cv.sprite(frames_, c.frame, 10, 10, 1, 1, 0, 1, colours::white); });
    EXPECT_TRUE(near_colour(im, 15, 15, c.want, 10)) << "frame " << c.frame;
  }
}

TEST_F(CanvasTest, OpacityAndColourTintThePicture) {
  Image im = frame([&](Canvas& c) { c.sprite(frames_, 0, 10, 10, 1, 1, 0, 0.5, colours::white); });
  EXPECT_TRUE(near_colour(im, 15, 15, {128, 0, 0}, 3));
  im = frame([&](Canvas& c) { c.sprite(bar_, 0, 10, 50, 1, 1, 0, 1, Colour{0, 128, 128}); });
  EXPECT_TRUE(near_colour(im, 20, 50, {0, 128, 128}, 3));
}

TEST_F(CanvasTest, LargeWindowsUseTheSharpPictures) {
  // A scene of 50 × 50 on 100 × 100 pixels: two pixels a scene pixel.
  const Image im = frame([&](Canvas& c) { c.sprite(frames_, 1, 10, 10, 1, 1, 0, 1, colours::white); },
                         plain_view(50, 50), 100, 100);
  EXPECT_TRUE(near_colour(im, 30, 30, kYellow, 10));  // the 2x picture's frame 1
  EXPECT_TRUE(near_colour(im, 41, 30, kBlack, 10));   // and still 10 scene pixels wide
  // Four pixels a scene pixel: no 4x picture here, so the 2x one.
  const Image big = frame([&](Canvas& c) { c.sprite(frames_, 1, 5, 5, 1, 1, 0, 1, colours::white); },
                          plain_view(25, 25), 100, 100);
  EXPECT_TRUE(near_colour(big, 40, 40, kYellow, 10));
}

TEST_F(CanvasTest, DrawsThroughTheViewWithBarsAroundThePort) {
  const View v = fit_view(kDesktopWidth, kDesktopHeight);
  // A window of 720 × 400: the display is scaled by 400/480 and centred.
  const Image im = frame([&](Canvas& c) { c.sprite(frames_, 1, 120, 80, 1, 1, 0, 1, colours::white); }, v, 720, 400,
                         "rm_plain", 960);
  EXPECT_TRUE(near_colour(im, 30, 200, kBlack, 0));     // the bar
  EXPECT_TRUE(near_colour(im, 360, 200, kYellow, 0));   // the scene's backdrop
  EXPECT_TRUE(near_colour(im, 64, 4, kGreen, 10));      // the sprite at the view's corner
  EXPECT_TRUE(near_colour(im, 64 + 12, 4, kYellow, 10));
}

TEST_F(CanvasTest, PicksTheBackdropByTheSceneName) {
  const struct {
    const char* scene;
    Rgb want;
  } cases[] = {{"rm_plain", kYellow}, {"rm_plx", kMagenta}, {"rm_px", kBlue}, {"rm_other", kBlack}};
  for (const auto& c : cases) {
    const Image im = frame([](Canvas&) {}, plain_view(100, 100), 100, 100, c.scene);
    EXPECT_TRUE(near_colour(im, 50, 50, c.want, 0)) << c.scene;
  }
}

// A backdrop picture that cannot be read is named once, and the scene is
// drawn on its fill colour, frame after frame: the game runs on.
TEST_F(CanvasTest, ABrokenBackdropIsNamedOnceAndTheSceneDrawsOnItsFill) {
  for (int i = 0; i < 3; ++i) {
    const Image im = frame([](Canvas&) {}, plain_view(100, 100), 100, 100, "rm_broken");
    EXPECT_TRUE(near_colour(im, 50, 50, kRed, 0));
  }
  const std::string said = log_.str();
  EXPECT_NE(said.find("cannot load the backdrop " + kArt + "/backdrops/broken.png"), std::string::npos) << said;
  EXPECT_EQ(said.find("broken.png"), said.rfind("broken.png")) << "once";
}

TEST_F(CanvasTest, RepeatsTheBackdropAcrossTheSceneOnly) {
  // halves.png: 20 × 4, red then blue; the fill (green) elsewhere.
  Image im = frame([](Canvas&) {}, plain_view(60, 10), 60, 10, "rm_tiles", 40);
  EXPECT_TRUE(near_colour(im, 5, 1, kRed, 0));
  EXPECT_TRUE(near_colour(im, 15, 1, kBlue, 0));
  EXPECT_TRUE(near_colour(im, 25, 1, kRed, 0));
  EXPECT_TRUE(near_colour(im, 35, 1, kBlue, 0));
  EXPECT_TRUE(near_colour(im, 45, 1, kGreen, 0));  // past the scene's width
  EXPECT_TRUE(near_colour(im, 5, 7, kGreen, 0));   // below the picture
  View moved = plain_view(60, 10);
  moved.left = 10;  // the backdrop moves with the view
  im = frame([](Canvas&) {}, moved, 60, 10, "rm_tiles", 40);
  EXPECT_TRUE(near_colour(im, 5, 1, kBlue, 0));
}

// The extent of the pixels brighter than the background.
struct Ink {
  int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};
Ink ink(const Image& im, int x0 = 0, int x1 = -1, int y0 = 0, int y1 = -1) {
  Ink k;
  if (x1 < 0) x1 = im.width;
  if (y1 < 0) y1 = im.height;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb c = test::rgb_at(im, x, y);
      if (c.r + c.g + c.b > 200) {
        k.left = std::min(k.left, x);
        k.right = std::max(k.right, x);
        k.top = std::min(k.top, y);
        k.bottom = std::max(k.bottom, y);
      }
    }
  }
  return k;
}

TEST_F(CanvasTest, CentresOrLeftAlignsTextsAndBreaksLinesAtHashes) {
  const View v = plain_view(300, 150);
  Image im = frame([](Canvas& c) { c.text("fnt_test", "MMMM", 150, 20, colours::white, Align::center, 1); }, v, 300,
                   150);
  Ink k = ink(im);
  EXPECT_NEAR((k.left + k.right) / 2.0, 150, 2);
  EXPECT_GE(k.top, 20);  // y is the top of the line
  EXPECT_LE(k.top, 26);

  im = frame([](Canvas& c) { c.text("fnt_test", "MMMM", 40, 20, colours::white, Align::left, 1); }, v, 300, 150);
  EXPECT_NEAR(ink(im).left, 41, 2);

  // "#" starts a line; an empty line keeps its place.
  im = frame([](Canvas& c) { c.text("fnt_test", "MM##MM", 40, 10, colours::white, Align::left, 1); }, v, 300, 150);
  const Ink first = ink(im, 0, 300, 0, 40);
  const Ink third = ink(im, 0, 300, 40, 150);
  EXPECT_EQ(third.top - first.top, 2 * 24);  // DejaVu Sans Bold at 20: 24 pixels a line
  EXPECT_EQ(third.left, first.left);

  // Colour and opacity.
  im = frame([](Canvas& c) { c.text("fnt_test", "I", 150, 20, Colour{255, 0, 0}, Align::center, 0.5); }, v, 300, 150);
  int brightest = 0;
  for (Uint32 p : im.pixels) brightest = std::max(brightest, test::rgb(p).r);
  EXPECT_NEAR(brightest, 128, 3);
}

TEST_F(CanvasTest, ABoxedTextStaysInItsBoxAtALargerTextSize) {
  const View v = plain_view(300, 150);
  const TextBox box{20, 10, 180, 140};
  auto draw = [&](double scale, bool boxed, const char* text) {
    return offscreen_.draw(300, 150, [&](Canvas& c) {
      c.scene("rm_none");
      c.style({scale, false});
      c.begin_frame(v, 300, 150);
      if (boxed) {
        c.text_in("fnt_test", text, 100, 10, colours::white, Align::center, 1, box);
      } else {
        c.text("fnt_test", text, 100, 10, colours::white, Align::center, 1);
      }
      c.end_frame();
    });
  };
  // Where it fits, the box changes nothing.
  EXPECT_EQ(draw(1, true, "MMM").pixels, draw(1, false, "MMM").pixels);
  EXPECT_EQ(draw(1.5, true, "MMM").pixels, draw(1.5, false, "MMM").pixels);
  // Too wide at one and a half times: broken onto lines, inside the box.
  for (const char* text : {"MM MM MM", "MMMMMMMMM"}) {
    const Image unboxed = draw(1.5, false, text);
    EXPECT_LT(ink(unboxed).left, box.left) << text << ": the fixture must overflow";
    const Ink k = ink(draw(1.5, true, text));
    EXPECT_GE(k.left, box.left) << text;
    EXPECT_LE(k.right, box.right) << text;
    EXPECT_LE(k.bottom, box.bottom) << text;
  }
}

TEST_F(CanvasTest, KeepsEachTextRenderedWhileItIsDrawn) {
  for (int i = 0; i < 10; ++i) {
    frame([](Canvas& c) {
      c.text("fnt_test", "Paused", 50, 10, colours::white, Align::center, 1);
      c.text("fnt_test", "Two#lines", 50, 40, colours::white, Align::center, 1);
    });
  }
  size_t kept = 0;
  offscreen_.draw(100, 100, [&](Canvas& c) { kept = dynamic_cast<SdlCanvas&>(c).cached_texts(); });
  EXPECT_EQ(kept, 3u);
  // Drawn larger, the old ones go.
  frame([](Canvas& c) { c.text("fnt_test", "Paused", 50, 10, colours::white, Align::center, 1); }, plain_view(50, 50));
  offscreen_.draw(100, 100, [&](Canvas& c) { kept = dynamic_cast<SdlCanvas&>(c).cached_texts(); });
  EXPECT_EQ(kept, 1u);
  for (int i = 0; i < 125; ++i) frame([](Canvas&) {});
  offscreen_.draw(100, 100, [&](Canvas& c) { kept = dynamic_cast<SdlCanvas&>(c).cached_texts(); });
  EXPECT_EQ(kept, 0u);
}

TEST_F(CanvasTest, FillsRectanglesAtTheDrawingOpacity) {
  const Image im = frame([](Canvas& c) { c.rect(80, 80, 20, 20, colours::black, 0.6); }, plain_view(100, 100), 100,
                         100, "rm_plain");
  EXPECT_TRUE(near_colour(im, 50, 50, {102, 102, 0}, 2));  // corners in either order
  EXPECT_TRUE(near_colour(im, 10, 10, kYellow, 0));
}

TEST_F(CanvasTest, SaysOnceWhenAPictureIsMissing) {
  const Sprite ghost = make_sprite("spr_ghost", 10, 10, {0, 0});
  for (int i = 0; i < 3; ++i) frame([&](Canvas& c) { c.sprite(ghost, 0, 10, 10, 1, 1, 0, 1, colours::white); });
  EXPECT_EQ(log_.str(), "carom: no picture for the sprite spr_ghost\n");
}

// Files that come after the start (the page's later packs): a picture or a
// font that is not there yet is wanted and left out, and drawn once the
// canvas is told to look again; a sharper picture replaces the one drawn in
// its stead. While more are coming, nothing is warned of.
TEST(CanvasFilesLater, WhatArrivesIsDrawnOnceLookedForAgain) {
  namespace fs = std::filesystem;
  const test::TempDir dir;
  fs::copy(kArt, dir.path(), fs::copy_options::recursive);
  const fs::path later = dir.path() / "later";
  fs::create_directories(later);
  fs::rename(dir.path() / "sprites/png/1x/spr_bar.png", later / "spr_bar.png");
  fs::rename(dir.path() / "sprites/png/2x/spr_frames.png", later / "spr_frames.png");
  {
    std::ofstream fonts(dir.path() / "fonts/fonts.json");
    fonts << R"({"fnt_test": {"file": "test.ttf", "size": 20}})";
  }
  Libraries libraries(0);
  const ArtTables art = ArtTables::load(dir.str(), true);
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 100, 100, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  std::ostringstream log;
  {
    SdlCanvas canvas(renderer, art, &log);
    canvas.look_again(true);
    const Sprite bar = make_sprite("spr_bar", 20, 4, {0, 2});
    const Sprite frames = make_sprite("spr_frames", 10, 10, {0, 0}, 2);
    const auto draw = [&] {
      canvas.scene("rm_none");
      canvas.begin_frame(plain_view(50, 50), 50, 50);  // two pixels a scene pixel: the 2x pictures
      canvas.sprite(bar, 0, 10, 40, 1, 1, 0, 1, colours::white);
      canvas.sprite(frames, 1, 10, 10, 1, 1, 0, 1, colours::white);
      canvas.text("fnt_test", "Play", 42, 46, colours::white, Align::left, 1);  // in a corner of its own
      canvas.end_frame();
      SDL_RenderFlush(renderer);
      return canvas.wanting();
    };
    const auto pixel = [&](int x, int y) {
      Uint8 r = 0, g = 0, b = 0;
      SDL_GetRGB(static_cast<const Uint32*>(surface->pixels)[y * (surface->pitch / 4) + x], surface->format, &r, &g, &b);
      return std::array<int, 3>{r, g, b};
    };
    const auto colour = [](Rgb c) { return std::array<int, 3>{c.r, c.g, c.b}; };
    EXPECT_EQ(draw(), 2) << "the bar and the text";
    EXPECT_EQ(pixel(30, 30), colour(kGreen)) << "frame 1 of the 1x picture in the 2x one's stead";
    for (const char* f : {"spr_bar.png", "spr_frames.png"}) {
      const fs::path to = dir.path() / "sprites/png" / (f == std::string("spr_bar.png") ? "1x" : "2x") / f;
      fs::rename(later / f, to);
    }
    fs::copy_file(fs::path(kArt) / "../../../../assets/fonts/DejaVuSans-Bold.ttf", dir.path() / "fonts/test.ttf");
    EXPECT_EQ(draw(), 2) << "not looked for before it is told";
    canvas.look_again(false);
    EXPECT_EQ(draw(), 0);
    EXPECT_EQ(pixel(30, 30), colour(kYellow)) << "frame 1 of the 2x picture";
    EXPECT_EQ(pixel(30, 80), colour(kWhite)) << "the bar";
    EXPECT_EQ(log.str(), "") << "nothing warned of while more were coming";
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

}  // namespace
}  // namespace carom::sdl
