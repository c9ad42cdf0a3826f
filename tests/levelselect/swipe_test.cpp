// Swipes on the level map turn its pages by the arrows' own rules: the same
// presses as swipes, frame for frame, move the view exactly as the arrows do,
// reversals in mid-slide included. A swipe never starts a level.
#include <string>
#include <vector>

#include "map_game.h"

namespace carom::map_test {
namespace {

// A frame of input: 'R' the right arrow (a swipe toward the left), 'L' the left
// arrow (a swipe toward the right), '.' nothing; frames after the last run
// until every slide has ended.
std::vector<double> view_lefts(const Display& d, const std::string& presses, bool by_swipe) {
  MapGame g(d);
  g.enter_map();
  std::vector<double> lefts;
  auto frame = [&](char c) {
    if (c == 'R' || c == 'L') {
      if (by_swipe) {
        const double x = g.w().view().left + g.w().view().width / 2.0, y = 300;
        const double to = c == 'R' ? x - 160 : x + 160;
        g.w().push_pointer(PointerAction::press, x, y);
        g.w().push_pointer(PointerAction::move, (x + to) / 2, y + 10);
        g.w().push_pointer(PointerAction::release, to, y + 12);
      } else {
        g.release_over(g.only(c == 'R' ? "arrowright" : "arrowleft"));
      }
    }
    g.step();
    lefts.push_back(g.w().view().left);
  };
  for (char c : presses) frame(c);
  for (int i = 0; i < 5 * 48; ++i) frame('.');
  EXPECT_EQ(g.w().scene_name(), "rm_LevelSelection") << "no level started";
  return lefts;
}

TEST(Swipe, TurnsPagesExactlyAsTheArrowsDo) {
  const std::string frames_apart(47, '.');
  const std::vector<std::string> sequences = {
      "R",                                     // page 0 to 1
      "L",                                     // nothing to the left of page 0
      "R" + frames_apart + ".R" + frames_apart + ".R" + frames_apart + ".R",  // to the last page and no further
      "R" + frames_apart + ".RL",              // a reversal in the first frame of a slide from page 1
      "R" + std::string(20, '.') + "L",        // a reversal in mid-slide
      "R" + frames_apart + "L",                // a reversal in the frame the slide ends
      "RRRR",                                  // the same way again during a slide
  };
  for (const Display& d : {kView720, kView853}) {
    for (const std::string& s : sequences) {
      SCOPED_TRACE(std::to_string(d.width) + "x" + std::to_string(d.height) + " " + s.substr(0, 60));
      const auto arrows = view_lefts(d, s, false);
      const auto swipes = view_lefts(d, s, true);
      EXPECT_EQ(swipes, arrows);
    }
  }
}

TEST(Swipe, AShortOrUpwardDragStillChoosesALevel) {
  for (const auto& [dx, dy] : {std::pair{20.0, 0.0}, std::pair{70.0, 90.0}}) {
    MapGame g;
    g.enter_map();
    Instance* b = g.button(1);
    ASSERT_NE(b, nullptr);
    g.move_to(b->x() - dx, b->y() - dy);
    g.step();
    g.w().push_pointer(PointerAction::press, b->x() - dx, b->y() - dy);
    g.step();
    g.move_to(b->x(), b->y());
    g.step();
    g.release_over(*b);
    g.step();
    EXPECT_EQ(g.w().scene_name(), "rm_level1") << dx << " " << dy;
  }
}

}  // namespace
}  // namespace carom::map_test
