// Gamepads through SDL's game controller interface, with a virtual pad that
// SDL itself drives: plugged in and out while the game runs, its A button,
// d-pad, shoulder and left stick read as the game's pad input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <vector>

#include "runtime/sdl/pads.h"

namespace carom::sdl {
namespace {

class PadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

  // The pad input of the events SDL has for us, waiting for at least `want`
  // of them (with a deadline: events of a virtual pad come at once, but a
  // busy machine may be slow).
  std::vector<PadEvent> events(size_t want) {
    std::vector<PadEvent> out;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (out.size() < want && std::chrono::steady_clock::now() < until) {
      SDL_JoystickUpdate();
      SDL_Event e;
      while (SDL_PollEvent(&e)) pads_.take(e, out);
      if (out.size() < want) SDL_Delay(1);
    }
    return out;
  }

  Pads pads_;
};

TEST_F(PadsTest, APlugInItsButtonsAndStickAndAPullOut) {
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  auto got = events(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].kind, PadEvent::Kind::connected);
  EXPECT_EQ(pads_.count(), 1);

  SDL_Joystick* js = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
  ASSERT_NE(js, nullptr);
  struct Press {
    int sdl;
    PadButton game;
  };
  for (const Press p : {Press{SDL_CONTROLLER_BUTTON_A, PadButton::a}, Press{SDL_CONTROLLER_BUTTON_B, PadButton::b},
                        Press{SDL_CONTROLLER_BUTTON_START, PadButton::start},
                        Press{SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::left},
                        Press{SDL_CONTROLLER_BUTTON_LEFTSHOULDER, PadButton::lb}}) {
    SDL_JoystickSetVirtualButton(js, p.sdl, 1);
    got = events(1);
    ASSERT_EQ(got.size(), 1u) << p.sdl;
    EXPECT_EQ(got[0].kind, PadEvent::Kind::button);
    EXPECT_EQ(got[0].button, p.game);
    EXPECT_TRUE(got[0].down);
    SDL_JoystickSetVirtualButton(js, p.sdl, 0);
    got = events(1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].down);
  }
  // A button the game has no use for says nothing: the next word is the A's.
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_Y, 1);
  SDL_JoystickUpdate();
  SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
  got = events(1);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].button, PadButton::a);

  SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  got = events(1);
  ASSERT_FALSE(got.empty());
  // (SDL may tell of the other axes' rest too: the stick's last word counts.)
  EXPECT_EQ(got.back().kind, PadEvent::Kind::stick);
  EXPECT_DOUBLE_EQ(got.back().x, -1);
  EXPECT_DOUBLE_EQ(got.back().y, 0);

  // Pulled out: what it held is let go first (the A, the stick), then it is gone.
  SDL_JoystickDetachVirtual(index);
  got.clear();
  for (int i = 0; i < 20 && (got.empty() || got.back().kind != PadEvent::Kind::disconnected); ++i) {
    for (const PadEvent& e : events(1)) got.push_back(e);
  }
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.back().kind, PadEvent::Kind::disconnected);
  EXPECT_EQ(pads_.count(), 0);
}

}  // namespace
}  // namespace carom::sdl
