// Contact shapes, the bounce off solids, and path following.
#include <gtest/gtest.h>

#include <functional>

#include <cmath>

#include "support/test_world.h"

namespace carom {
namespace {

using test::place;
using test::scene;
using test::TestWorld;

class Plain : public Instance {};

constexpr KindTag block{"block"}, mover{"mover"}, bar_kind{"bar"};

struct Motion : ::testing::Test {
  Motion() {
    kinds.add<Plain>(block, {.sprite = "spr_block"});
    kinds.add<Plain>(mover, {.sprite = "spr_mover"});
    kinds.add<Plain>(bar_kind, {.sprite = "spr_bar"});
    kinds.resolve();
    assets.sprites["spr_block"] = test::square_sprite("spr_block", 40);
    assets.sprites["spr_mover"] = test::square_sprite("spr_mover", 10);
    Sprite bar;
    bar.name = "spr_bar";
    bar.width = 100;
    bar.height = 10;
    bar.origin = {50, 5};
    bar.boxes.push_back({0, 0, 100, 10});
    assets.sprites["spr_bar"] = bar;
    Path line;
    line.name = "line";
    line.points = {{0, 0}, {100, 0}};
    assets.paths["line"] = line;
  }
  Registry kinds;
  Assets assets;
};

TEST_F(Motion, BounceReversesTheComponentOfTheSideItCameFrom) {
  struct Case {
    const char* name;
    Vec2 from, to;
    double h, v;          // velocity before
    double want_h, want_v;  // velocity after
  };
  // The block spans 80 … 120 on both axes; the mover is 10 wide.
  const Case cases[] = {
      {"from the left", {72, 100}, {77, 100}, 5, 0, -5, 0},
      {"from the right", {128, 100}, {123, 100}, -5, 0, 5, 0},
      {"from above", {100, 72}, {100, 77}, 0, 5, 0, -5},
      {"from below", {100, 128}, {100, 123}, 0, -5, 0, 5},
      {"into the corner", {72, 72}, {77, 77}, 5, 5, -5, -5},
      {"sliding along the top", {100, 72}, {105, 77}, 5, 5, 5, -5},
      {"sliding along the left", {72, 100}, {77, 105}, 5, 5, -5, 5},
  };
  for (const Case& c : cases) {
    TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "block", 100, 100)})});
    t.world->start();
    Instance* m = t.world->create(mover, c.from.x, c.from.y);
    m->set_hspeed(c.h);
    m->set_vspeed(c.v);
    const double speed = m->speed();
    m->set_previous(c.from.x, c.from.y);
    m->set_x(c.to.x);
    m->set_y(c.to.y);
    t.world->bounce(*m, *t.world->first(block));
    EXPECT_NEAR(m->hspeed(), c.want_h, 1e-9) << c.name;
    EXPECT_NEAR(m->vspeed(), c.want_v, 1e-9) << c.name;
    EXPECT_NEAR(m->speed(), speed, 1e-9) << c.name;
    EXPECT_FALSE(t.world->overlaps_kind(*m, block)) << c.name << ": left inside the solid";
  }
}

TEST_F(Motion, BouncePushesOutAMoverTheSolidMovedInto) {
  TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "block", 100, 100)})});
  t.world->start();
  Instance* m = t.world->create(mover, 84, 100);  // already inside, at rest
  m->set_hspeed(1);
  t.world->bounce(*m, *t.world->first(block));
  EXPECT_FALSE(t.world->overlaps_kind(*m, block));
  EXPECT_LT(m->x(), 80);
}

TEST_F(Motion, RotatedAndScaledShapesOverlapWhereTheyAreDrawn) {
  TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "bar", 200, 200)})});
  t.world->start();
  Instance* bar = t.world->first(bar_kind);
  bar->set_angle(45);  // counterclockwise: the right end rises
  EXPECT_TRUE(bar->shape().contains({230, 170}));
  EXPECT_FALSE(bar->shape().contains({230, 230}));
  EXPECT_FALSE(bar->shape().contains({270, 130}));
  bar->set_xscale(2);  // twice as long along its turned axis
  EXPECT_TRUE(bar->shape().contains({270, 130}));

  Instance* m = t.world->create(mover, 230, 230);
  EXPECT_FALSE(t.world->overlaps_kind(*m, bar_kind));
  m->set_y(170);
  EXPECT_TRUE(t.world->overlaps_kind(*m, bar_kind));
  bar->set_angle(90);  // upright now: (230, 170) is 30 to the side of it
  EXPECT_FALSE(t.world->overlaps_kind(*m, bar_kind));
}

TEST_F(Motion, PathsReverseOrContinueAtTheirEnds) {
  struct Case {
    const char* name;
    PathEnd end;
    bool relative;
    double orientation;
    int frames;
    Vec2 want;
  };
  // The path runs 100 pixels to the right from (0, 0); the instance stands at (50, 50).
  const Case cases[] = {
      {"absolute starts at the path", PathEnd::reverse, false, 0, 0, {0, 0}},
      {"absolute reaches the end", PathEnd::reverse, false, 0, 10, {100, 0}},
      {"reverse runs back", PathEnd::reverse, false, 0, 13, {70, 0}},
      {"reverse runs out again", PathEnd::reverse, false, 0, 23, {30, 0}},
      {"relative starts where it stands", PathEnd::reverse, true, 0, 0, {50, 50}},
      {"relative moves with the path", PathEnd::reverse, true, 0, 4, {90, 50}},
      {"continue goes on from the end", PathEnd::continue_on, true, 0, 15, {200, 50}},
      {"turned 90 runs up", PathEnd::reverse, true, 90, 5, {50, 0}},
      {"turned 180 runs left", PathEnd::continue_on, true, 180, 12, {-70, 50}},
  };
  for (const Case& c : cases) {
    TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "mover", 50, 50)})});
    t.world->start();
    Instance* m = t.world->first(mover);
    m->start_path(*t.assets.path("line"), 10, c.end, c.relative, c.orientation);
    t.steps(c.frames);
    EXPECT_NEAR(m->x(), c.want.x, 1e-9) << c.name;
    EXPECT_NEAR(m->y(), c.want.y, 1e-9) << c.name;
  }
}

TEST_F(Motion, AClosedPathLoopsInPlace) {
  Path square;
  square.name = "square";
  square.closed = true;
  square.points = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  assets.paths["square"] = square;
  TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "mover", 50, 50)})});
  t.world->start();
  Instance* m = t.world->first(mover);
  m->start_path(*t.assets.path("square"), 10, PathEnd::continue_on, false);
  t.steps(45);  // once round (40) and half a side more
  EXPECT_NEAR(m->x(), 50, 1e-9);
  EXPECT_NEAR(m->y(), 0, 1e-9);
}

// A block that stands still is passed by in the motion while it stands as it
// came to rest; whatever changes it by hand between frames takes effect in
// the next frame as for an instance that moves: its place before the motion,
// its bounds for the contacts, gravity, speed, a path, its sprite, even the
// sign of a zero.
TEST_F(Motion, AStillInstanceChangedBetweenFramesStepsAsAnyOther) {
  struct Probe : Instance {
    void on_contact(World&, Instance&) override { ++met; }
    int met = 0;
  };
  constexpr KindTag probe_kind{"probe"};
  kinds.add<Probe>(probe_kind, {.sprite = "spr_mover", .contacts = {block}});
  kinds.resolve();
  assets.sprites["spr_wide"] = test::square_sprite("spr_wide", 500);
  struct Case {
    const char* name;
    std::function<void(Instance&, const Assets&)> change;
    double x, y, xprevious;
    bool met;  // the probe at (300, 100) meets the block in that frame
  };
  const Case cases[] = {
      {"left alone", [](Instance&, const Assets&) {}, 100, 100, 100, false},
      {"put onto the probe", [](Instance& b, const Assets&) { b.set_x(300); }, 300, 100, 300, true},
      {"stretched to it", [](Instance& b, const Assets&) { b.set_xscale(12); }, 100, 100, 100, true},
      {"turned and stretched to it", [](Instance& b, const Assets&) { b.set_yscale(12), b.set_angle(90); }, 100, 100,
       100, true},
      {"given a sprite that reaches it", [](Instance& b, const Assets& a) { b.set_sprite(a.sprite("spr_wide")); }, 100,
       100, 100, true},
      {"given gravity", [](Instance& b, const Assets&) { b.set_gravity(2); }, 100, 102, 100, false},
      {"given a speed", [](Instance& b, const Assets&) { b.set_hspeed(200); }, 300, 100, 100, true},
      {"set on a path", [](Instance& b, const Assets& a) { b.start_path(*a.path("line"), 50, PathEnd::reverse, true); },
       150, 100, 100, false},
  };
  for (const Case& c : cases) {
    TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "block", 100, 100), place(kinds, "probe", 300, 100)})});
    t.world->start();
    t.steps(3);  // long enough to come to rest
    Instance& b = *t.world->first(block);
    auto& p = static_cast<Probe&>(*t.world->first(probe_kind));
    ASSERT_EQ(p.met, 0) << c.name;
    c.change(b, t.assets);
    t.steps(1);
    EXPECT_DOUBLE_EQ(b.x(), c.x) << c.name;
    EXPECT_DOUBLE_EQ(b.y(), c.y) << c.name;
    EXPECT_DOUBLE_EQ(b.xprevious(), c.xprevious) << c.name;
    EXPECT_EQ(p.met > 0, c.met) << c.name;
  }
  // A zero's sign: the motion adds the speed (+0) to the place, and -0 + 0 is +0.
  TestWorld t(kinds, assets, {scene("a", 400, 400, {place(kinds, "block", 100, 100)})});
  t.world->start();
  t.steps(3);
  Instance& b = *t.world->first(block);
  b.set_x(-0.0);
  t.steps(1);
  EXPECT_TRUE(std::signbit(b.xprevious()));
  EXPECT_FALSE(std::signbit(b.x()));
}

// A still instance is left out of the motion step, but its whole animation
// counts on as if it had been stepped, and stops where a stepped one stops.
TEST_F(Motion, AStillInstancesAnimationCountsOnAsIfStepped) {
  assets.sprites["spr_block"].frames = 4;
  struct Case {
    const char* name;
    std::function<void(World&, Instance&)> at_five;  // after five frames at rest
    double index;                                     // after ten frames
  };
  const Case cases[] = {
      {"left alone", [](World&, Instance&) {}, 10},
      {"stopped", [](World&, Instance& b) { b.set_image_speed(0); }, 5},
      {"run backwards", [](World&, Instance& b) { b.set_image_speed(-2); }, -5},
      {"set to a frame", [](World&, Instance& b) { b.set_image_index(2); }, 7},
      {"set to the frame it shows", [](World&, Instance& b) { b.set_image_index(5); }, 10},
      {"made inactive", [](World& w, Instance&) { w.deactivate_all(); }, 5},
      {"moved", [](World&, Instance& b) { b.set_x(150); }, 10},
  };
  for (const Case& c : cases) {
    TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "block", 100, 100)})});
    t.world->start();
    Instance& b = *t.world->first(block);
    t.steps(5);
    ASSERT_EQ(b.image_index(), 5) << c.name;
    c.at_five(*t.world, b);
    t.steps(5);
    EXPECT_EQ(b.image_index(), c.index) << c.name;
    EXPECT_EQ(b.sprite_frame(), ((static_cast<int>(c.index) % 4) + 4) % 4) << c.name;
  }
  // Active again, it counts on from where it stopped; a copy of the world
  // counts on from where the first one stood.
  TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "block", 100, 100)})});
  t.world->start();
  t.steps(5);
  t.world->deactivate_all();
  t.steps(3);
  t.world->activate_all();
  t.steps(2);
  EXPECT_EQ(t.world->first(block)->image_index(), 7);
  Platform p;
  p.audio = &t.audio;
  p.system = &t.system;
  p.ini = &t.ini;
  World copy(*t.world, p);
  for (int i = 0; i < 4; ++i) copy.step();
  EXPECT_EQ(copy.first(block)->image_index(), 11);
  EXPECT_EQ(t.world->first(block)->image_index(), 7);
}

// A rate of 1/n changes the sprite frame every n-th frame, however long it runs.
TEST_F(Motion, AnimationAtAFractionalRateChangesFrameOnTheExactBeat) {
  assets.sprites["spr_block"].frames = 8;
  const std::pair<double, int> rates[] = {{0.2, 5}, {1.0 / 3, 3}, {0.1, 10}, {0.25, 4}, {1.0 / 7, 7}, {0.5, 2}};
  for (const auto& [rate, every] : rates) {
    TestWorld t(kinds, assets, {scene("rm_a", 200, 200, {place(kinds, "block", 100, 100)})});
    t.world->start();
    Instance& in = *t.world->first(block);
    in.set_image_speed(rate);
    int last = in.sprite_frame(), since = 0, changes = 0;
    for (int f = 0; f < 2000; ++f) {
      t.world->step();
      ++since;
      if (in.sprite_frame() != last) {
        ASSERT_EQ(since, every) << "rate " << rate << ", change " << changes + 1;
        last = in.sprite_frame();
        since = 0;
        ++changes;
      }
    }
    EXPECT_EQ(changes, 2000 / every) << "rate " << rate;
  }
}

}  // namespace
}  // namespace carom
