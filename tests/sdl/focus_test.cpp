// The click that brings the window back into focus never reaches the game,
// in whichever order the window manager sends the focus and the click; every
// other click does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/sdl/focus.h"

namespace carom::sdl {
namespace {

// One event of a sequence: 'L' focus lost, 'G' focus gained, 'd' left button
// down, 'u' left button up, 't' a finger down; with its time in ms.
struct Step {
  char what;
  Uint32 ms;
};

SDL_Event event_of(Step s) {
  SDL_Event e{};
  switch (s.what) {
    case 'L':
    case 'G':
      e.type = SDL_WINDOWEVENT;
      e.window.event = s.what == 'L' ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
      e.window.timestamp = s.ms;
      break;
    case 'd':
    case 'u':
      e.type = s.what == 'd' ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
      e.button.button = SDL_BUTTON_LEFT;
      e.button.timestamp = s.ms;
      break;
    case 't':
      e.type = SDL_FINGERDOWN;
      e.tfinger.timestamp = s.ms;
      break;
  }
  return e;
}

struct Case {
  const char* name;
  std::vector<Step> events;
  std::string dropped;  // one letter an event: 'x' dropped, '.' passed
};

TEST(FocusClicks, DropOnlyTheClickThatFocusesTheWindow) {
  const Case cases[] = {
      {"a click in a focused window", {{'d', 1000}, {'u', 1100}}, ".."},
      {"the click comes before the focus", {{'L', 0}, {'d', 5000}, {'G', 5001}, {'u', 5080}, {'d', 5100}, {'u', 5150}},
       ".x.x.."},
      {"the whole click comes before the focus", {{'L', 0}, {'d', 5000}, {'u', 5050}, {'G', 5060}, {'d', 5070}, {'u', 5090}},
       ".xx..."},
      {"the focus comes before the click", {{'L', 0}, {'G', 5000}, {'d', 5002}, {'u', 5090}, {'d', 5200}, {'u', 5260}},
       "..xx.."},
      {"focused from the keyboard, a click much later", {{'L', 0}, {'G', 5000}, {'d', 9000}, {'u', 9050}}, "...."},
      {"a touch while unfocused", {{'L', 0}, {'t', 100}}, ".."},
      // The page hears of the focus again while it has it (after a reload,
      // its canvas focused at the first frame): the next click counts.
      {"the focus said again while focused", {{'G', 100}, {'G', 300}, {'d', 320}, {'u', 380}}, "...."},
      {"the focus back, then said again", {{'L', 0}, {'G', 5000}, {'d', 5002}, {'u', 5050}, {'G', 5100}, {'d', 5120},
                                           {'u', 5150}}, "..xx..."},
  };
  for (const Case& c : cases) {
    FocusClicks f;
    std::string got;
    for (const Step& s : c.events) {
      const SDL_Event e = event_of(s);
      got += f.swallow(e) ? 'x' : '.';
    }
    EXPECT_EQ(got, c.dropped) << c.name;
  }
}

}  // namespace
}  // namespace carom::sdl
