// Prepared copies of turned, mirrored and resized sprites on the software
// renderer: they draw the renderer's own pixels at the angles they keep and
// within a pixel between them, a picture over the budget is drawn as before,
// pictures no scene draws any more are given back, and a recorded frame
// replays to the same picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

#include "images.h"
#include "runtime/assets.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/copy_cache.h"
#include "runtime/sdl/libraries.h"
#include "runtime/sdl/offscreen.h"

namespace carom::sdl {
namespace {

// The game's own pictures on a software renderer of 200 × 200 pixels.
class Rig {
 public:
  explicit Rig(size_t budget)
      : art_(ArtTables::load(CAROM_SOURCE_ASSETS)),
        surface_(SDL_CreateRGBSurfaceWithFormat(0, 200, 200, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer_(SDL_CreateSoftwareRenderer(surface_)),
        canvas_(std::make_unique<SdlCanvas>(renderer_, art_, nullptr, budget)) {}
  ~Rig() {
    canvas_.reset();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  Image frame(const std::function<void(Canvas&)>& draw, const std::string& scene = "rm_none") {
    View v;
    v.width = v.height = 200;
    v.port = {0, 0, 200, 200};
    canvas_->scene(scene);
    canvas_->begin_frame(v, 200, 200);
    draw(*canvas_);
    canvas_->end_frame();
    return pixels();
  }
  Image pixels() {
    SDL_RenderFlush(renderer_);
    Image im;
    im.width = im.height = 200;
    im.pixels.resize(200 * 200);
    SDL_LockSurface(surface_);
    for (int y = 0; y < 200; ++y) {
      std::memcpy(&im.pixels[static_cast<size_t>(y) * 200], static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch,
                  200 * 4);
    }
    SDL_UnlockSurface(surface_);
    return im;
  }
  SdlCanvas& canvas() { return *canvas_; }
  SDL_Renderer* renderer() { return renderer_; }

 private:
  Libraries libraries_{0};
  ArtTables art_;
  SDL_Surface* surface_;
  SDL_Renderer* renderer_;
  std::unique_ptr<SdlCanvas> canvas_;
};

// Pixels that differ by more than `tolerance` in a channel.
long differing(const Image& a, const Image& b, int tolerance = 0) {
  long n = 0;
  for (size_t i = 0; i < a.pixels.size(); ++i) {
    if (test::colour_distance(test::rgb(a.pixels[i]), test::rgb(b.pixels[i])) > tolerance) ++n;
  }
  return n;
}

class CopyCacheTest : public ::testing::Test {
 protected:
  const Assets assets_ = Assets::load(CAROM_SOURCE_ASSETS);
  const Sprite& star_ = *assets_.sprite("spr_collection1");  // turns a degree a frame
  const Sprite& lock_ = *assets_.sprite("spr_levelLock");
  const Sprite& heli_ = *assets_.sprite("spr_heli");
  const Sprite& cross_ = *assets_.sprite("spr_circle");  // 128 × 128, turns 1.33° a frame
};

TEST_F(CopyCacheTest, TurnedMirroredAndResizedCopiesDrawTheRenderersOwnPixels) {
  const struct {
    const char* what;
    const Sprite* sprite;
    double x, y, xscale, yscale, angle, alpha;
    Colour blend;
  } cases[] = {
      {"turned", &star_, 100.3, 99.6, 1, 1, 90, 1, colours::white},
      {"turned the other way, faint and tinted", &star_, 60.5, 140.25, 1, 1, -44, 0.6, Colour{255, 128, 0}},
      {"mirrored", &heli_, 100, 100, -1, 1, 0, 1, colours::white},
      {"mirrored and turned", &heli_, 100, 100, 1, -1, 30, 1, colours::white},
      {"resized", &lock_, 100.5, 100.5, 0.8, 0.8, 0, 1, colours::white},
      {"pressed button size, faint", &lock_, 90, 110, 1.2, 1.2, 0, 0.5, colours::white},
      {"partly off the picture", &star_, 2.5, 198, 1, 1, 20, 1, colours::white},
  };
  Rig direct(0), cached(SdlCanvas::kCopyBudget);
  ASSERT_EQ(direct.canvas().copies(), nullptr);
  ASSERT_NE(cached.canvas().copies(), nullptr);
  for (const auto& c : cases) {
    auto draw = [&](Canvas& cv) { cv.sprite(*c.sprite, 0, c.x, c.y, c.xscale, c.yscale, c.angle, c.alpha, c.blend); };
    const Image want = direct.frame(draw);
    const Image made = cached.frame(draw);  // the copy is made in this frame
    const Image reused = cached.frame(draw);
    EXPECT_EQ(differing(want, made), 0) << c.what;
    EXPECT_EQ(differing(want, reused), 0) << c.what;
  }
  EXPECT_GT(cached.canvas().copies()->bytes(), 0u);
}

TEST_F(CopyCacheTest, BetweenTheKeptAnglesATurnIsOffByLessThanAPixel) {
  Rig direct(0), cached(SdlCanvas::kCopyBudget);
  for (double angle : {1.0, 17.0, 33.3, 359.0}) {
    auto draw = [&](Canvas& cv) { cv.sprite(star_, 0, 100, 100, 1, 1, angle, 1, colours::white); };
    const Image want = direct.frame(draw);
    const Image got = cached.frame(draw);
    // Only edge pixels change, and none by much.
    EXPECT_LT(differing(want, got, 24), 40) << angle;
    EXPECT_EQ(differing(want, got, 128), 0) << angle;
  }
}

TEST_F(CopyCacheTest, TheAngleStepMovesNoPixelByMoreThanHalfAPixelAndDividesTheCircle) {
  for (double radius : {1.0, 5.0, 28.3, 57.0, 58.0, 90.5, 181.0, 400.0}) {
    const double step = CopyCache::step_for(radius);
    EXPECT_LE(radius * step * std::numbers::pi / 180 / 2, 0.5 + 1e-9) << radius;
    const double turns = 360 / step;
    EXPECT_NEAR(turns, std::round(turns), 1e-9) << radius;
  }
  EXPECT_EQ(CopyCache::step_for(28.3), 2);  // the stars: every other degree
}

TEST_F(CopyCacheTest, AMirroredTurnOverTheBudgetIsTurnedByTheRendererAsBefore) {
  Rig direct(0), tight(1024);
  auto draw = [&](Canvas& cv) { cv.sprite(heli_, 0, 100, 100, -1, 1, 37, 1, colours::white); };
  const Image want = direct.frame(draw);
  EXPECT_EQ(differing(want, tight.frame(draw)), 0);
  EXPECT_EQ(tight.canvas().copies()->bytes(), 0u);
}

TEST_F(CopyCacheTest, APictureOverTheBudgetIsTurnedOnlyWhereItIsOpaqueAndLooksAsTheRenderersTurn) {
  // The cross's turns at the fine step would take about 70 MiB: each draw is turned afresh.
  Rig direct(0), turned(SdlCanvas::kCopyBudget);
  const struct {
    double x, y, angle, alpha;
  } cases[] = {{100, 100, 1.33, 1},  {100, 100, 45.5, 1},    {100.4, 99.7, 133, 1}, {37.5, 160.25, 200.66, 1},
               {100, 100, 359.5, 0.6}, {150, 30, 90, 1},   {-20, 100, 17, 1}};
  for (const auto& c : cases) {
    auto draw = [&](Canvas& cv) { cv.sprite(cross_, 0, c.x, c.y, 1, 1, c.angle, c.alpha, colours::white); };
    const Image want = direct.frame(draw);
    const Image got = turned.frame(draw);
    // Held to a reference picture's tolerance, and far within it.
    EXPECT_EQ(differing(want, got, 12), 0) << c.angle;
    EXPECT_LT(differing(want, got, 3), 40) << c.angle;
  }
  const size_t kept = turned.canvas().copies()->bytes();
  EXPECT_GT(kept, 0u);
  EXPECT_LT(kept, 256u << 10);  // the picture and one turn, not its turns
}

TEST_F(CopyCacheTest, ACrossTurningAgainFromTheStartIsDrawnFromTheTurnsItKeptAsItWasTurnedAtFirst) {
  // Three crosses at one angle, 1.33° more a frame, from 0 each time the
  // level starts again (the third one placed between pixels, which the
  // renderer draws from the whole pixel of its corner, as the others). A
  // store with room for every turn keeps them all; a small one keeps what
  // fits, and the turns it has no room for are made at each draw. The
  // first frame's angle, none, is drawn by the renderer.
  constexpr int kFrames = 30;
  const struct {
    const char* what;
    size_t budget;
    bool all_kept;
  } cases[] = {{"room for every turn", SdlCanvas::kCopyBudget, true}, {"room for a few", 100u << 10, false}};
  for (const auto& c : cases) {
    Rig direct(0), turned(c.budget);
    std::vector<Image> first;
    for (int pass = 0; pass < 2; ++pass) {
      const long made_before = pass ? turned.canvas().copies()->turns_made() : 0;
      for (int k = 0; k < kFrames; ++k) {
        const double angle = 1.33 * k;
        auto draw = [&](Canvas& cv) {
          cv.sprite(cross_, 0, 60, 60, 1, 1, angle, 1, colours::white);
          cv.sprite(cross_, 0, 140, 60, 1, 1, angle, 1, colours::white);
          cv.sprite(cross_, 0, 100.5, 140.25, 1, 1, angle, 1, colours::white);
        };
        const Image got = turned.frame(draw);
        if (pass == 0) {
          EXPECT_EQ(differing(direct.frame(draw), got, 12), 0) << c.what << " at " << angle;
          first.push_back(got);
        } else {
          EXPECT_EQ(differing(first[k], got), 0) << c.what << " at " << angle;
        }
      }
      if (pass == 1 && c.all_kept) {
        EXPECT_EQ(turned.canvas().copies()->turns_made(), made_before) << c.what;
      }
      if (pass == 1 && !c.all_kept) {
        EXPECT_GT(turned.canvas().copies()->turns_made(), made_before) << c.what;
      }
    }
    const CopyCache& copies = *turned.canvas().copies();
    EXPECT_LE(copies.kept_turn_bytes(), c.budget) << c.what;
    if (c.all_kept) {
      EXPECT_EQ(copies.kept_turns(), kFrames - 1u) << c.what;
    } else {
      EXPECT_GT(copies.kept_turns(), 0u) << c.what;
      EXPECT_LT(copies.kept_turns(), kFrames - 1u) << c.what;
    }
  }
}

TEST_F(CopyCacheTest, AStillFrameOrAFrozenSceneUnderTheDimmerIsDrawnFromItsPictureAndOnlyItsChangesAfresh) {
  // A level under the dimmer, its star turning, and over it a board whose
  // stars land one by one, and a button.
  auto scene = [&](double star_angle, double button_y, int stars) {
    return [=, this](Canvas& cv) {
      cv.sprite(star_, 0, 150, 150, 1, 1, star_angle, 1, colours::white);
      cv.sprite(cross_, 0, 40, 40, 1, 1, 20, 1, colours::white);
      cv.rect(0, 0, 200, 200, colours::black, 0.6);
      cv.sprite(lock_, 0, 100, button_y, 1, 1, 0, 1, colours::white);
      for (int i = 0; i < stars; ++i) cv.sprite(star_, 0, 40 + 30 * i, 170, 1, 1, 0, 1, colours::white);
      cv.text("fnt_menu", "PAUSED", 100, 20, colours::white, Align::center, 1);
    };
  };
  const struct {
    const char* what;
    double star_angle, button_y;
    int stars;
    size_t still;  // calls drawn from the still picture
  } frames[] = {
      {"first", 30, 60, 1, 0},
      {"a star lands", 30, 60, 2, 0},
      {"another: the scene under the dimmer is taken", 30, 60, 3, 0},
      {"drawn from it, its star afresh", 31.33, 60, 4, 6},
      {"the board rests", 32.66, 60, 4, 6},
      {"the whole frame is taken", 34, 60, 4, 6},
      {"drawn from it, the level's star afresh", 35.33, 60, 4, 13},
      {"and the button", 36.66, 64, 4, 13},
      {"nothing changes", 36.66, 64, 4, 13},
      {"a star more: the frozen scene's picture went with the whole frame's", 38, 64, 5, 0},
  };
  Rig direct(0), rig(SdlCanvas::kCopyBudget);
  for (const auto& f : frames) {
    const Image want = direct.frame(scene(f.star_angle, f.button_y, f.stars));
    // As in a window that does not keep its pixels from frame to frame.
    rig.canvas().forget_shown();
    const Image got = rig.frame(scene(f.star_angle, f.button_y, f.stars));
    EXPECT_EQ(rig.canvas().still_calls(), f.still) << f.what;
    EXPECT_EQ(differing(want, got, 12), 0) << f.what;
  }
}

TEST_F(CopyCacheTest, AFrameDrawsOnlyWhereItDiffersFromTheFrameTheWindowHolds) {
  // A level: a star turning, a ball with its trail of dots, the aim line's
  // dots (as many as reach the first wall), a label, the dimmer while paused.
  struct Frame {
    const char* what;
    double star_angle, ball_x;
    int trail, aim;
    bool paused = false, notice = false, lost = false;
    bool whole;  // drawn whole (else only where it differs)
    long drawn;  // drawing calls performed, where not whole (-1: some)
  };
  const Frame frames[] = {
      {"first", 0, 40, 3, 5, false, false, false, true, 0},
      {"the same: nothing drawn", 0, 40, 3, 5, false, false, false, false, 0},
      {"the star turns", 2, 40, 3, 5, false, false, false, false, -1},
      {"the ball moves, its trail grows", 2, 46, 4, 5, false, false, false, false, -1},
      {"the aim line shortens", 2, 46, 4, 2, false, false, false, false, -1},
      {"and grows again", 2, 46, 4, 6, false, false, false, false, -1},
      {"nothing changes, and a band is drawn over it after the frame", 2, 46, 4, 6, false, true, false, false, 0},
      {"the band goes with the next", 2, 46, 4, 6, false, false, false, false, -1},
      {"paused: the dimmer over all of it", 2, 46, 4, 6, true, false, false, true, 0},
      {"the star turns under the dimmer", 4, 46, 4, 6, true, false, false, false, -1},
      {"the window's pixels lost", 4, 46, 4, 6, true, false, true, true, 0},
  };
  auto scene = [&](const Frame& f) {
    return [=, this](Canvas& cv) {
      cv.rect(0, 0, 200, 200, colours::teal, 1);
      cv.sprite(star_, 0, 150, 50, 1, 1, f.star_angle, 1, colours::white);
      for (int i = 0; i < f.trail; ++i) cv.rect(f.ball_x - 8 * i - 2, 148, f.ball_x - 8 * i + 2, 152, colours::white, 0.5);
      cv.sprite(lock_, 0, f.ball_x, 150, 0.5, 0.5, 0, 1, colours::white);
      for (int i = 0; i < f.aim; ++i) cv.rect(60 + 12 * i, 100 - 6 * i, 63 + 12 * i, 103 - 6 * i, colours::white, 1);
      cv.text("fnt_menu", "35", 30, 10, colours::white, Align::center, 1);
      if (f.paused) cv.rect(0, 0, 200, 200, colours::black, 0.6);
    };
  };
  Rig direct(0), rig(SdlCanvas::kCopyBudget);
  for (const Frame& f : frames) {
    const Image want = direct.frame(scene(f));
    if (f.lost) rig.canvas().forget_shown();
    DrawRecording recording;
    rig.canvas().record_into(&recording);
    const Image got = rig.frame(scene(f));
    rig.canvas().record_into(nullptr);
    long drawn = 0, clears = 0;
    for (const DrawCall& c : recording.calls) {
      drawn += c.op != DrawCall::Op::clip && c.op != DrawCall::Op::unclip;
      clears += c.op == DrawCall::Op::clear;
    }
    EXPECT_EQ(differing(want, got, 12), 0) << f.what;
    EXPECT_EQ(rig.canvas().kept_calls() == 0, f.whole) << f.what;
    if (!f.whole && f.drawn >= 0) {
      EXPECT_EQ(drawn, f.drawn) << f.what;
    }
    if (!f.whole && f.drawn < 0) {
      EXPECT_GT(drawn, 0) << f.what;
      EXPECT_EQ(clears, 0) << f.what;  // only the regions, never the whole window
    }
    if (f.notice) {
      // As the save notice is, after the frame's end.
      for (Rig* r : {&direct, &rig}) r->canvas().rect(0, 8, 200, 40, colours::black, 0.7);
    }
  }
}

TEST_F(CopyCacheTest, WhatLiesOffThePortIsNotDrawnWhoeverTurnsThePictures) {
  auto draw = [&](Canvas& cv) {
    cv.sprite(lock_, 0, -60, 100, 1, 1, 0, 1, colours::white);      // off to the left
    cv.sprite(lock_, 0, 100, 290, 1.2, 1.2, 0, 1, colours::white);  // resized, below
    cv.sprite(cross_, 0, 300, 100, 1, 1, 20, 1, colours::white);    // turning, off to the right
    cv.sprite(cross_, 0, 250, 100, 1, 1, 20, 1, colours::white);    // turning, its arm in
    cv.rect(-50, -50, -10, 300, colours::red, 1);
    cv.text("fnt_menu", "GONE", 100, -200, colours::white, Align::center, 1);
    cv.sprite(lock_, 0, 190, 190, 1, 1, 0, 1, colours::white);      // a corner in
  };
  Rig reference(0);
  const Image want = reference.frame(draw);
  for (size_t budget : {size_t{0}, SdlCanvas::kCopyBudget}) {
    Rig rig(budget);
    rig.frame(draw);
    DrawRecording recording;
    rig.canvas().record_into(&recording);
    rig.canvas().forget_shown();  // drawn whole
    const Image got = rig.frame(draw);
    rig.canvas().record_into(nullptr);
    long drawn = 0;
    for (const DrawCall& c : recording.calls) {
      drawn += c.op == DrawCall::Op::copy || c.op == DrawCall::Op::copy_ex || c.op == DrawCall::Op::turned ||
               c.op == DrawCall::Op::fill;
    }
    EXPECT_EQ(drawn, 2) << budget;
    EXPECT_EQ(differing(want, got, 12), 0) << budget;
  }
}

TEST_F(CopyCacheTest, PicturesNoSceneInViewDrawsAreGivenBackAndComeBackWhenDrawn) {
  Rig rig(SdlCanvas::kCopyBudget);
  auto star = [&](Canvas& cv) { cv.sprite(star_, 0, 100, 100, 1, 1, 10, 1, colours::white); };
  auto lock = [&](Canvas& cv) { cv.sprite(lock_, 0, 100, 100, 1, 1, 0, 1, colours::white); };
  const Image first = rig.frame(star, "rm_a");
  rig.frame(star, "rm_a");
  EXPECT_EQ(rig.canvas().decoded_pictures(), 1u);
  rig.frame(lock, "rm_b");
  EXPECT_EQ(rig.canvas().decoded_pictures(), 2u);  // the new scene's first frame keeps the old pictures
  rig.frame(lock, "rm_b");
  EXPECT_EQ(rig.canvas().decoded_pictures(), 1u);
  EXPECT_EQ(rig.canvas().copies()->bytes(), 0u);  // the star's turns went with it
  EXPECT_EQ(differing(first, rig.frame(star, "rm_a")), 0);
}

TEST_F(CopyCacheTest, ARecordedFrameReplaysAloneToTheSamePicture) {
  Rig rig(SdlCanvas::kCopyBudget);
  auto draw = [&](Canvas& cv) {
    cv.sprite(star_, 0, 50, 50, 1, 1, 45, 1, colours::white);
    cv.sprite(lock_, 0, 120, 120, 0.8, 0.8, 0, 0.7, colours::white);
    cv.rect(10, 150, 90, 190, colours::teal, 0.5);
    cv.text("fnt_menu", "PLAY#AGAIN", 100, 20, colours::red, Align::center, 1);
  };
  rig.frame(draw);
  DrawRecording recording;
  rig.canvas().record_into(&recording);
  rig.canvas().forget_shown();  // drawn whole
  const Image drawn = rig.frame(draw);
  rig.canvas().record_into(nullptr);
  ASSERT_EQ(recording.frames(), 1u);
  SDL_SetRenderDrawColor(rig.renderer(), 0, 255, 0, 255);
  SDL_RenderClear(rig.renderer());
  recording.replay(rig.renderer(), 0);
  EXPECT_EQ(differing(drawn, rig.pixels()), 0);
}

}  // namespace
}  // namespace carom::sdl
