// A copy of a running game goes on exactly as the game itself would, and
// leaves the game it was taken from as it was.
#include <gtest/gtest.h>

#include "runner/dump.h"
#include "level/kinds.h"
#include "level/level_game.h"
#include "shell/fitting.h"
#include "shell/scenes.h"

namespace carom::testing {
namespace {

// A phone game entered straight into a level, as the solver enters them.
std::unique_ptr<HeadlessGame> in_level(int level) {
  HeadlessOptions o;
  o.os = OsFamily::Android;  // with the simulated adverts, whose calls the dump shows
  o.display_width = 1920;
  o.display_height = 1080;
  auto g = std::make_unique<HeadlessGame>(game_data(), o);
  World& w = g->world();
  const View v = fit_view(o.display_width, o.display_height);
  for (int pos = 1; pos < w.scene_count(); ++pos) w.set_scene_view(pos, v);
  w.start(w.scene_position(level_scene(level)));
  return g;
}

std::string state(HeadlessGame& g) { return dump_state(g).dump(); }

TEST(GameCopy, GoesOnAsTheGameWouldAndLeavesItAlone) {
  // Level 53's train is under way at frame 40; the ball then bounces, takes
  // stars, dies and the level restarts, so sounds, the save file, timers and
  // paths all carry on in the copy.
  for (const double angle : {0.0, 31.0, 160.0}) {
    auto original = in_level(53);
    auto replayed = in_level(53);
    original->step(40);
    replayed->step(40);
    auto copy = original->copy();
    state(*original);  // a dump takes the sounds and advert calls so far
    const std::string before = state(*original);
    for (HeadlessGame* g : {copy.get(), replayed.get()}) {
      const Instance* arrow = g->world().first(kinds::arrow_ball);
      ASSERT_NE(arrow, nullptr);
      const double a = deg_to_rad(angle);
      g->world().push_pointer(PointerAction::release, arrow->x() + 1000 * std::cos(a), arrow->y() - 1000 * std::sin(a));
    }
    for (int f = 0; f < 400; ++f) {
      copy->step();
      replayed->step();
      ASSERT_EQ(state(*copy), state(*replayed)) << "angle " << angle << ", frame " << f;
    }
    EXPECT_EQ(state(*original), before);
  }
}

}  // namespace
}  // namespace carom::testing
