// Controls a finger hits: on a 460-dpi phone of 2532 x 1170 every control of
// every screen (the 65 scenes, and the boards that open over them) takes a
// touch at least 7 mm each way, grown about its middle without moving it;
// a finger just off a button reaches it on a phone and not at a desk.
#include <cmath>
#include <functional>

#include "game/headless_game.h"
#include "level/aiming.h"
#include "level/kinds.h"
#include "level/level_game.h"
#include "levelselect/kinds.h"
#include "levelselect/level_map.h"
#include "levelselect/scroller.h"
#include "shell/scenes.h"

namespace carom::testing {
namespace {

constexpr GameOptions kPhone{.os = OsFamily::Android, .display_width = 2532, .display_height = 1170, .dpi = 460};

struct Screen {
  std::string name;
  std::string scene;
  std::function<void(LevelGame&)> open;  // what opens over the scene, if anything
};

void tap_the(LevelGame& g, const std::string& kind) {
  const Instance& in = g.the(kind);
  g.tap(in.x(), in.y());
  g.step(40);
}

std::vector<Screen> screens() {
  std::vector<Screen> out;
  // Every scene but the first, which shows nothing and goes on at once.
  for (const std::string& s : scene_order()) {
    if (s != "rm_start") out.push_back({s, s, nullptr});
  }
  out.push_back({"settings", "rm_menu", [](LevelGame& g) { tap_the(g, "settings"); }});
  out.push_back({"credits", "rm_menu", [](LevelGame& g) { tap_the(g, "creditButton"); }});
  out.push_back({"instructions", "rm_menu", [](LevelGame& g) { tap_the(g, "instructButton"); }});
  out.push_back({"pause menu", "rm_level5", [](LevelGame& g) { tap_the(g, "pausebutton"); }});
  out.push_back({"level complete", "rm_level1", [](LevelGame& g) {
                   release_toward(g.w(), 0);
                   g.step(400);
                   ASSERT_EQ(g.count(kinds::LevelCompleteMenu), 1);
                 }});
  return out;
}

TEST(TouchAreas, EveryControlOfEveryScreenIsSevenMillimetresOnAPhone) {
  int controls = 0;
  for (const Screen& s : screens()) {
    SCOPED_TRACE(s.name);
    LevelGame g(kPhone);
    g.w().go_to(s.scene);
    g.step(40);
    ASSERT_EQ(g.w().scene_name(), s.scene);
    if (s.open) s.open(g);
    const double mm = g.w().scene_px_per_mm();
    for (const auto& owned : g.w().instances()) {
      const Instance& in = *owned;
      if (!g.w().is_control(in) || !in.active() || in.destroyed() || !in.visible) continue;
      ++controls;
      SCOPED_TRACE(in.kind() + " " + in.role());
      const World::TouchRect r = g.w().touch_rect(in);
      EXPECT_GE((r.right - r.left) / mm, World::kTouchMm - 1e-9);
      EXPECT_GE((r.bottom - r.top) / mm, World::kTouchMm - 1e-9);
      // Grown, never moved: the shape's bounds stay inside, about the same middle.
      double l, t, rt, b;
      in.shape().bounds(l, t, rt, b);
      EXPECT_LE(r.left, l + 1e-9);
      EXPECT_GE(r.right, rt - 1e-9);
      EXPECT_NEAR((r.left + r.right) / 2, (l + rt) / 2, 1e-9);
      EXPECT_NEAR((r.top + r.bottom) / 2, (t + b) / 2, 1e-9);
    }
  }
  EXPECT_GT(controls, 100) << "the screens' buttons, the map's tiles among them";
}

// The pause button is smaller than 7 mm on this phone: a finger just below
// it, half way into its grown area, pauses the level there, and the same
// place pauses nothing at a desk.
TEST(TouchAreas, AFingerJustOffAButtonReachesItOnAPhoneOnly) {
  for (const bool phone : {true, false}) {
    SCOPED_TRACE(phone ? "phone" : "desk");
    LevelGame g(phone ? kPhone : GameOptions{.display_width = 2532, .display_height = 1170, .dpi = 460});
    g.enter("rm_level5");
    g.step(5);
    const Instance& pause = g.the(kinds::pausebutton);
    double l, t, r, b;
    pause.shape().bounds(l, t, r, b);
    const double mm = g.w().scene_px_per_mm();
    ASSERT_LT((r - l) / mm, World::kTouchMm) << "the button grew: pick another";
    const double below = b + (g.w().touch_rect(pause).bottom - b) / 2;
    ASSERT_EQ(below > b, phone) << "grown on the phone only";
    g.tap(pause.x(), phone ? below : b + 3);
    EXPECT_EQ(g.w().flags.level_frozen, phone);
    EXPECT_EQ(g.count(kinds::ball), phone ? 0 : 1) << "a release that pauses launches nothing";
  }
}

// The map's page dots on the phone: each a finger wide and high; a tap on the
// last slides the map there, a page at a time; a tap on the first brings it back.
TEST(TouchAreas, APageDotTakesTheMapToItsPage) {
  LevelGame g(kPhone);
  g.w().go_to("rm_LevelSelection");
  g.step(40);
  auto& dots = static_cast<levelselect::PageDots&>(g.the(kinds::pageDots));
  const double mm = g.w().scene_px_per_mm();
  for (int k = 0; k < levelselect::PageDots::kPages; ++k) {
    const World::TouchRect r = dots.dot_area(g.w(), k);
    EXPECT_GE((r.right - r.left) / mm, World::kTouchMm - 1e-9) << k;
    EXPECT_GE((r.bottom - r.top) / mm, World::kTouchMm - 1e-9) << k;
  }
  const levelselect::Pages pages(g.w());
  const auto tap_dot = [&](int k) {
    const World::TouchRect r = dots.dot_area(g.w(), k);
    g.tap((r.left + r.right) / 2, r.bottom - 1);  // low on the dot's area, off the dot itself
    g.step(4 * 60);
  };
  tap_dot(3);
  EXPECT_DOUBLE_EQ(g.w().view().left, pages.position(3));
  EXPECT_EQ(g.w().scene_name(), "rm_LevelSelection") << "no level started";
  tap_dot(0);
  EXPECT_DOUBLE_EQ(g.w().view().left, pages.position(0));
}

// Between two controls whose grown areas meet, the finger reaches the one
// whose middle is nearer, and only that one.
TEST(TouchAreas, WhereAreasMeetTheNearestControlAloneIsReached) {
  SceneFixture f;
  f.write("rm_level3", {{"pausebutton", 300, 300}, {"pausebutton", 330, 300}, {"arrow_ball", 600, 500}});
  GameOptions o = kPhone;
  o.scene_dir = f.dir();
  LevelGame g(o);
  g.enter("rm_level3");
  g.step(3);
  const auto buttons = g.all(kinds::pausebutton);
  ASSERT_EQ(buttons.size(), 2u);
  double l, t, r, b;
  buttons[0]->shape().bounds(l, t, r, b);
  // Off both shapes, in both grown areas, nearer the first.
  const Vec2 below{306, b + (g.w().touch_rect(*buttons[0]).bottom - b) / 2};
  ASSERT_LT(g.w().touch_rect(*buttons[1]).left, below.x);
  EXPECT_TRUE(g.w().reaches(*buttons[0], below));
  EXPECT_FALSE(g.w().reaches(*buttons[1], below));
}

}  // namespace
}  // namespace carom::testing
