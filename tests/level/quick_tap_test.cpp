// A press and its release in one frame, at a place the pointer was not at
// before (a touchpad's tap-to-click, a quick finger): every button and every
// tile of the level map takes it as a tap.
#include <functional>

#include "level/level_game.h"
#include "common/kinds.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

struct QuickTap {
  const char* what;
  const char* scene;
  std::function<void(LevelGame&)> before;  // brings up what is tapped
  double x, y;
  std::function<bool(LevelGame&)> done;
};

void nothing(LevelGame&) {}
auto now_in(const char* scene) {
  return [scene](LevelGame& g) { return g.w().scene_name() == scene; };
}

const QuickTap kTaps[] = {
    {"a tile of the map", "rm_LevelSelection", nothing, 248, 212, now_in("rm_level1")},
    {"the map's home button", "rm_LevelSelection", nothing, 165, 126, now_in("rm_menu")},
    {"the map's right arrow", "rm_LevelSelection", nothing, 800, 320,
     [](LevelGame& g) { return g.w().view().left > 120; }},
    {"play", "rm_menu", nothing, 480, 290, now_in("rm_LevelSelection")},
    {"settings", "rm_menu", nothing, 360, 400, [](LevelGame& g) { return g.w().flags.overlay_open; }},
    {"the pause button", "rm_level1", nothing, 180, 140, [](LevelGame& g) { return g.w().flags.level_frozen; }},
    {"resume", "rm_level1", [](LevelGame& g) { g.tap(180, 140); }, 480, 236,
     [](LevelGame& g) { return !g.w().flags.level_frozen; }},
    {"next level", "rm_level1",
     [](LevelGame& g) {
       g.move(1200, 320);
       g.step();
       g.w().create(kinds::ball, 800, 320);
       g.step();
     },
     575, 425, now_in("rm_level2")},
};

TEST(QuickTap, EveryButtonTakesAPressAndReleaseInOneFrame) {
  for (const QuickTap& t : kTaps) {
    SCOPED_TRACE(t.what);
    LevelGame g;
    g.enter(t.scene);
    g.step(3);
    t.before(g);
    g.move(20, 620);  // far from it
    g.step(5);
    g.press(t.x, t.y);
    g.release(t.x, t.y);
    bool done = false;
    for (int i = 0; i < 10 && !done; ++i) {
      g.step();
      done = t.done(g);
    }
    EXPECT_TRUE(done);
  }
}

}  // namespace
}  // namespace carom::testing
