// Window events become the game's input: the left mouse button and the first
// finger are the pointer, at scene coordinates through the frame's transform;
// Backspace, Escape and the phone's Back button are the back key.
#include <gtest/gtest.h>

#include "runtime/sdl/input.h"
#include "runtime/keys.h"
#include "shell/fitting.h"

namespace carom::sdl {
namespace {

// The desktop's fitted view on a high-density window: 720 × 480 points,
// 1440 × 960 pixels.
PortMap desktop_map() {
  // With this fit the tests below expect one scene unit for each window point, shifted by (120,
  // 80), so the window's top left corner is scene (120, 80).
  return PortMap::fit(fit_view(kDesktopWidth, kDesktopHeight), 1440, 960);
}
// Points first, then pixels; the pixel size has to agree with the one given to the fit above, or
// the expected coordinates no longer hold.
const WindowSize kHiDpi{720, 480, 1440, 960};

// Motion and button events fill different members of the SDL_Event union, chosen by type. For a
// motion the button argument is ignored.
SDL_Event mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.x = x;
    e.motion.y = y;
    e.motion.which = which;
  } else {
    e.button.x = x;
    e.button.y = y;
    e.button.button = button;
    e.button.which = which;
  }
  return e;
}

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1, not in points
// as the mouse's do.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A held key arrives as further SDL_KEYDOWN events with repeat set, which is how the tests below
// imitate holding.
SDL_Event key(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

TEST(Input, TheMouseIsThePointerInSceneCoordinates) {
  InputMapper in;
  const PortMap m = desktop_map();
  EXPECT_TRUE(in.take(mouse(SDL_MOUSEBUTTONDOWN, 360, 240), m, kHiDpi));
  EXPECT_TRUE(in.take(mouse(SDL_MOUSEMOTION, 10, 20), m, kHiDpi));
  EXPECT_TRUE(in.take(mouse(SDL_MOUSEMOTION, 30, 40), m, kHiDpi));  // merged with the move before
  EXPECT_TRUE(in.take(mouse(SDL_MOUSEBUTTONUP, 0, 0), m, kHiDpi));
  EXPECT_FALSE(in.take(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), m, kHiDpi));
  // SDL can make mouse events out of touches under this id; taking them as well as the finger
  // events would press twice for one touch.
  EXPECT_FALSE(in.take(mouse(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), m, kHiDpi));
  const auto& p = in.pending();
  // Four events were taken but the two moves share one entry, and the refused ones left nothing.
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0].action, PointerAction::press);
  EXPECT_DOUBLE_EQ(p[0].at.x, 480);
  EXPECT_DOUBLE_EQ(p[0].at.y, 320);
  EXPECT_EQ(p[1].action, PointerAction::move);
  // The merged move keeps the latest position: 30 + 120 = 150 and 40 + 80 = 120, where the first
  // move would have given 130 and 100.
  EXPECT_DOUBLE_EQ(p[1].at.x, 150);
  EXPECT_DOUBLE_EQ(p[1].at.y, 120);
  EXPECT_EQ(p[2].action, PointerAction::release);
  EXPECT_DOUBLE_EQ(p[2].at.x, 120);
}

TEST(Input, TheFirstFingerIsThePointerAndOthersAreNot) {
  InputMapper in;
  const PortMap m = desktop_map();
  EXPECT_TRUE(in.take(finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f), m, kHiDpi));
  EXPECT_FALSE(in.take(finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f), m, kHiDpi));
  EXPECT_FALSE(in.take(finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f), m, kHiDpi));
  // Lifting the second finger must not release the pointer that finger 7 still holds.
  EXPECT_FALSE(in.take(finger(SDL_FINGERUP, 8, 0.2f, 0.2f), m, kHiDpi));
  EXPECT_TRUE(in.take(finger(SDL_FINGERMOTION, 7, 0.25f, 0.5f), m, kHiDpi));
  EXPECT_TRUE(in.take(finger(SDL_FINGERUP, 7, 0.25f, 0.5f), m, kHiDpi));
  EXPECT_TRUE(in.take(finger(SDL_FINGERDOWN, 8, 0.0f, 0.0f), m, kHiDpi));  // free again
  const auto& p = in.pending();
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].action, PointerAction::press);
  EXPECT_NEAR(p[0].at.x, 480, 1e-3);
  // A quarter of 720 points is 180, and 180 + 120 = 300.
  EXPECT_NEAR(p[1].at.x, 300, 1e-3);
  EXPECT_EQ(p[2].action, PointerAction::release);
  EXPECT_NEAR(p[3].at.x, 120, 1e-3);
  EXPECT_NEAR(p[3].at.y, 80, 1e-3);
}

TEST(Input, BackspaceEscapeAndBackAreTheBackKey) {
  InputMapper in;
  const PortMap m = desktop_map();
  for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_ESCAPE, SDLK_AC_BACK}) {
    EXPECT_TRUE(in.take(key(SDL_KEYDOWN, k), m, kHiDpi));
    EXPECT_TRUE(in.take(key(SDL_KEYDOWN, k, true), m, kHiDpi));  // held: no second press
    EXPECT_TRUE(in.take(key(SDL_KEYUP, k), m, kHiDpi));
  }
  EXPECT_FALSE(in.take(key(SDL_KEYDOWN, SDLK_a), m, kHiDpi));
  const auto& p = in.pending();
  // Three keys with a press and a release each; the repeats return true yet queue nothing, so true
  // means handled, not queued.
  ASSERT_EQ(p.size(), 6u);
  for (size_t i = 0; i < p.size(); ++i) {
    EXPECT_FALSE(p[i].pointer);
    EXPECT_EQ(p[i].key, kBackKey);
    EXPECT_EQ(p[i].down, i % 2 == 0);
  }
}

TEST(Input, GameKeysKeepTheirCodesAndOnlyHeldArrowsRepeat) {
  struct Case {
    SDL_Keycode sdl;
    int code;
    bool repeats;
  };
  const Case cases[] = {
      {SDLK_RETURN, keys::enter, false}, {SDLK_KP_ENTER, keys::enter, false}, {SDLK_SPACE, keys::space, false},
      {SDLK_p, keys::p, false},          {SDLK_r, keys::r, false},            {SDLK_LSHIFT, keys::shift, false},
      {SDLK_RSHIFT, keys::shift, false}, {SDLK_LEFT, keys::left, true},       {SDLK_RIGHT, keys::right, true},
      {SDLK_UP, keys::up, true},         {SDLK_DOWN, keys::down, true},
  };
  const PortMap m = desktop_map();
  for (const Case& c : cases) {
    // A fresh mapper for each key, since pending entries pile up over calls and the counts below
    // start from none.
    InputMapper in;
    EXPECT_TRUE(in.take(key(SDL_KEYDOWN, c.sdl), m, kHiDpi));
    EXPECT_TRUE(in.take(key(SDL_KEYDOWN, c.sdl, true), m, kHiDpi));
    EXPECT_TRUE(in.take(key(SDL_KEYUP, c.sdl), m, kHiDpi));
    const auto& p = in.pending();
    // An arrow queues press, repeat and release; any other key here only press and release.
    ASSERT_EQ(p.size(), c.repeats ? 3u : 2u) << c.code;
    EXPECT_EQ(p.front().key, c.code);
    EXPECT_TRUE(p.front().down);
    EXPECT_FALSE(p.back().down);
  }
}

}  // namespace
}  // namespace carom::sdl
