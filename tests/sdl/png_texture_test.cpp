// Pictures decoded straight into textures: the same pixels SDL_image
// decodes, whole or a part; smaller ones as the renderer would draw them
// smaller; and a backdrop trimmed to the view draws what the whole one
// draws, wherever the view goes.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "images.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/canvas.h"
#include "runtime/sdl/libraries.h"
#include "runtime/sdl/png_texture.h"
#include "shell/fitting.h"

namespace carom::sdl {
namespace {

const std::string kAssets = CAROM_SOURCE_ASSETS;

// A software renderer drawing into a picture in memory.
struct Target {
  explicit Target(int w, int h)
      : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)) {}
  ~Target() {
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  Uint32 at(int x, int y) const { return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x]; }
  SDL_Surface* surface;
  SDL_Renderer* renderer;
};

// The largest difference of a channel (alpha too) between two ARGB pixels.
int distance(Uint32 a, Uint32 b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 255) - static_cast<int>((b >> shift) & 255)));
  }
  return worst;
}

class PngTextureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!png_textures_supported()) GTEST_SKIP() << "this build decodes pictures with SDL_image";
  }
  Libraries libraries_{0};
};

TEST_F(PngTextureTest, HoldsThePixelsSdlImageDecodesWholeOrInPart) {
  const struct {
    const char* file;
    SDL_Rect part;
  } cases[] = {
      {"backdrops/bg_menu.png", {}},                     // RGB
      {"backdrops/bg_menu.png", {119, 79, 722, 482}},    // the view of the menu, and a pixel about it
      {"backdrops/bg_level.png", {900, 600, 200, 200}},  // reaching past the picture: up to its edge
      {"sprites/png/1x/spr_logo.png", {}},               // RGBA
      {"sprites/png/2x/spr_logoflash.png", {10, 20, 30, 40}},
  };
  for (const auto& c : cases) {
    const std::string file = kAssets + "/" + c.file;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr) << file;
    SDL_Surface* want = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    Target target(want->w, want->h);
    const PngTexture t = png_texture(target.renderer, file, c.part);
    ASSERT_NE(t.texture, nullptr) << file;
    EXPECT_EQ(t.width, want->w);
    EXPECT_EQ(t.height, want->h);
    SDL_Rect expected = {0, 0, want->w, want->h};
    if (!SDL_RectEmpty(&c.part)) SDL_IntersectRect(&c.part, &expected, &expected);
    EXPECT_TRUE(SDL_RectEquals(&t.part, &expected)) << file << ": " << t.part.x << "," << t.part.y << " " << t.part.w
                                                    << "x" << t.part.h;
    SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect dst{0, 0, t.part.w, t.part.h};
    SDL_RenderCopy(target.renderer, t.texture, nullptr, &dst);
    SDL_RenderFlush(target.renderer);
    int worst = 0;
    for (int y = 0; y < t.part.h; ++y) {
      for (int x = 0; x < t.part.w; ++x) {
        const Uint32 w = static_cast<const Uint32*>(want->pixels)[(t.part.y + y) * want->pitch / 4 + t.part.x + x];
        worst = std::max(worst, distance(target.at(x, y), w));
      }
    }
    EXPECT_EQ(worst, 0) << file;
    SDL_DestroyTexture(t.texture);
    SDL_FreeSurface(want);
  }
}

TEST_F(PngTextureTest, ASmallerTextureHoldsWhatTheRendererDrawsSmaller) {
  const std::string file = kAssets + "/backdrops/bg_menu.png";
  for (const double scale : {0.75, 0.5, 1.0 / 3}) {
    const int w = scaled_size(960, scale), h = scaled_size(640, scale);
    Target mine(w, h), sdls(w, h);
    const PngTexture t = png_texture(mine.renderer, file, {}, scale, scale);
    ASSERT_NE(t.texture, nullptr);
    int tw = 0, th = 0;
    SDL_QueryTexture(t.texture, nullptr, nullptr, &tw, &th);
    EXPECT_EQ(tw, w);
    EXPECT_EQ(th, h);
    SDL_RenderCopy(mine.renderer, t.texture, nullptr, nullptr);
    SDL_RenderFlush(mine.renderer);
    // The whole picture, made smaller by the renderer as it draws.
    const PngTexture whole = png_texture(sdls.renderer, file);
    ASSERT_NE(whole.texture, nullptr);
    SDL_SetTextureScaleMode(whole.texture, SDL_ScaleModeLinear);
    SDL_RenderCopy(sdls.renderer, whole.texture, nullptr, nullptr);
    SDL_RenderFlush(sdls.renderer);
    int worst = 0;
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) worst = std::max(worst, distance(mine.at(x, y), sdls.at(x, y)));
    }
    EXPECT_LE(worst, 3) << "at " << scale;
    SDL_DestroyTexture(t.texture);
    SDL_DestroyTexture(whole.texture);
  }
}

TEST_F(PngTextureTest, MakesNothingOfWhatIsNoPng) {
  Target target(4, 4);
  for (const std::string& file : {kAssets + "/backdrops/no-such.png", kAssets + "/backdrops/backdrops.json"}) {
    EXPECT_EQ(png_texture(target.renderer, file).texture, nullptr) << file;
  }
}

// Two canvases draw the menu's backdrop through the same views: one as the
// game does, the other while recording, when it keeps whole pictures.
TEST_F(PngTextureTest, ABackdropTrimmedToTheViewDrawsWhatTheWholeOneDraws) {
  const ArtTables art = ArtTables::load(kAssets);
  const View menu = fit_view(kDesktopWidth, kDesktopHeight);
  const struct {
    int out_w, out_h;
  } windows[] = {
      {720, 480},   // one window pixel a scene pixel
      {1440, 960},  // two
      {540, 360},   // fewer: a smaller texture (for both), drawn at its own size
  };
  for (const auto& w : windows) {
    for (const int scene_width : {960, 2000}) {  // shown once, or repeated across a wider scene
      Target game(w.out_w, w.out_h), whole(w.out_w, w.out_h);
      SdlCanvas trimmed(game.renderer, art, nullptr), full(whole.renderer, art, nullptr);
      DrawRecording recording;
      full.record_into(&recording);
      // The view of the menu; moved past the part kept; further, within one scene.
      for (const double left : {menu.left, menu.left + 60, 0.0, 1000.0}) {
        View v = menu;
        v.left = left;
        for (auto* c : {&trimmed, &full}) {
          c->scene("rm_menu");
          c->begin_frame(v, scene_width, 640);
          c->end_frame();
        }
        SDL_RenderFlush(game.renderer);
        SDL_RenderFlush(whole.renderer);
        int worst = 0;
        for (int y = 0; y < w.out_h; ++y) {
          for (int x = 0; x < w.out_w; ++x) worst = std::max(worst, distance(game.at(x, y), whole.at(x, y)));
        }
        EXPECT_EQ(worst, 0) << w.out_w << "x" << w.out_h << ", the view at " << left << " in "
                                      << scene_width;
        // The menu's own view needs only its part of the picture.
        if (left == menu.left && w.out_w >= 720) {
          EXPECT_LT(trimmed.decoded_bytes(), full.decoded_bytes() * 3 / 5) << w.out_w;
        }
      }
    }
  }
}

}  // namespace
}  // namespace carom::sdl
