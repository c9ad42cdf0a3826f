// The frame model: order of the steps, timers, creation, deactivation and
// scene changes.
#include <gtest/gtest.h>

#include "support/test_world.h"

namespace carom {
namespace {

using test::place;
using test::scene;
using test::TestWorld;

// Every event of every Probe lands here, as "<tag>:<event>".
std::vector<std::string>* g_log = nullptr;
void note(const Instance& in, const std::string& what) {
  if (g_log) g_log->push_back(in.role() + ":" + what);
}

constexpr KindTag probe{"probe"};
constexpr KindTag spawner{"spawner"};
constexpr KindTag shover{"shover"};
constexpr KindTag starter{"starter"};

class Probe : public Instance {
 public:
  void on_create(World&) override { note(*this, "create"); }
  void on_update(World&) override { note(*this, "update"); }
  void on_timer(World&, int t) override { note(*this, "timer" + std::to_string(t)); }
  void on_press(World&) override { note(*this, "press"); }
  void on_release(World&) override { note(*this, "release"); }
  void on_leave(World&) override { note(*this, "leave"); }
  void on_contact(World&, Instance&) override { note(*this, "contact"); }
  void on_outside(World&) override { note(*this, "outside"); }
  void on_scene_start(World&) override { note(*this, "start"); }
  void on_scene_end(World&) override { note(*this, "end"); }
  void on_draw(World&) override { note(*this, "draw"); }
};

// Creates a probe in its creation handler, and logs that it went on after it.
class Spawner : public Instance {
 public:
  void on_create(World& w) override {
    note(*this, "create-begin");
    w.create(probe, x(), y());
    note(*this, "create-end");
  }
};

// Logs each contact as "<self> > <other>" ("new" for one made in a frame).
// The first placed one, on its first contact, sends that one far away,
// destroys the third placed one and makes a new one on top of itself.
class Shover : public Instance {
 public:
  void on_contact(World& w, Instance& other) override {
    auto name = [](const Instance& in) { return in.role().empty() ? std::string("new") : in.role(); };
    note(*this, name(*this) + " > " + name(other));
    if (role() != "p 1" || shoved_) return;
    shoved_ = true;
    other.set_x(other.x() + 1000);
    w.each(shover, [&](Instance& in) {
      if (in.role() == "p 3") w.destroy(in);
    });
    w.create(shover, x(), y());
  }

 private:
  bool shoved_ = false;
};

// Its timer 0 starts timer 1 of every probe, for two frames.
class Starter : public Instance {
 public:
  void on_timer(World& w, int t) override {
    if (t == 0) w.each(probe, [](Instance& in) { in.set_timer(1, 2); });
  }
};

class Plain : public Instance {};

struct Fixture : ::testing::Test {
  Fixture() {
    kinds.add<Probe>(probe, {.sprite = "spr_sq", .contacts = {probe}, .role = "p"});
    kinds.add<Spawner>(spawner, {.role = "p"});
    kinds.add<Shover>(shover, {.sprite = "spr_sq", .contacts = {shover}, .role = "p"});
    kinds.add<Starter>(starter, {.role = "p"});
    kinds.resolve();
    assets.sprites["spr_sq"] = test::square_sprite("spr_sq", 20);
    g_log = &log;
  }
  ~Fixture() override { g_log = nullptr; }
  Registry kinds;
  Assets assets;
  std::vector<std::string> log;
};

TEST_F(Fixture, FrameRunsItsStepsInOrderAndIsDrawnApart) {
  TestWorld t(kinds, assets,
              {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1"), place(kinds, "probe", 55, 50, "p 2")})});
  t.world->start();
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:create", "p 2:create", "p 1:start", "p 2:start"}));
  Instance* a = t.world->first(probe);
  a->set_timer(0, 1);
  a->set_hspeed(300);  // leaves the scene in the motion step
  t.world->instances()[1]->depth = 5;  // greater depth is drawn first
  t.world->push_pointer(PointerAction::press, 55, 50);
  log.clear();
  t.world->step();
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:timer0", "p 1:press", "p 2:press", "p 1:update", "p 2:update",
                                           "p 1:outside"}));
  t.world->draw();
  t.world->draw();  // a frame already drawn is not drawn again
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:timer0", "p 1:press", "p 2:press", "p 1:update", "p 2:update",
                                           "p 1:outside", "p 2:draw", "p 1:draw"}));
}

TEST_F(Fixture, ContactsRunForEveryOverlappingPairBothWays) {
  TestWorld t(kinds, assets,
              {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1"), place(kinds, "probe", 60, 50, "p 2")})});
  t.world->start();
  log.clear();
  t.world->step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "p 1:contact"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p 2:contact"), 1);
}

// The contact pass takes the pairs in creation order and tests each pair's
// overlap when its turn comes: what an earlier handler of the pass did holds
// for the later pairs (one moved away or destroyed has no contact), and an
// instance made during the pass waits for the next frame.
TEST_F(Fixture, ContactsComeInCreationOrderAndSeeWhatEarlierHandlersDid) {
  TestWorld t(kinds, assets,
              {scene("a", 2000, 200,
                     {place(kinds, "shover", 50, 50, "p 1"), place(kinds, "shover", 55, 50, "p 2"),
                      place(kinds, "shover", 60, 50, "p 3")})});
  t.world->start();
  log.clear();
  t.world->step();
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:p 1 > p 2"}));
  log.clear();
  t.world->step();
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:p 1 > new", ":new > p 1"}));
}

// A kind that names another twice among its contacts still meets it once a frame.
TEST(Contacts, AKindNamedTwiceIsMetOnce) {
  Registry kinds;
  kinds.add<Probe>(probe, {.sprite = "spr_sq", .contacts = {shover, shover}, .role = "p"});
  kinds.add<Plain>(shover, {.sprite = "spr_sq", .role = "p"});
  kinds.resolve();
  Assets assets;
  assets.sprites["spr_sq"] = test::square_sprite("spr_sq", 20);
  std::vector<std::string> log;
  g_log = &log;
  TestWorld t(kinds, assets,
              {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1"), place(kinds, "shover", 55, 50, "p 2")})});
  t.world->start();
  log.clear();
  t.world->step();
  g_log = nullptr;
  EXPECT_EQ(std::count(log.begin(), log.end(), "p 1:contact"), 1);
}

TEST_F(Fixture, TimerSetToNFiresInTheNthFrameAfter) {
  TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1")})});
  t.world->start();
  Instance* a = t.world->first(probe);
  a->set_timer(2, 3);
  for (int frame = 1; frame <= 4; ++frame) {
    log.clear();
    t.world->step();
    const bool fired = std::count(log.begin(), log.end(), "p 1:timer2") == 1;
    EXPECT_EQ(fired, frame == 3) << "frame " << frame;
    EXPECT_EQ(a->timer(2), frame < 3 ? 3 - frame : -1);
  }
}

// Once every timer has run out the timers' step has nothing to count; a timer
// started after that counts all the same, in the world that started it, and
// in a copy of the world only in the copy.
TEST_F(Fixture, TimersStartedAfterEveryOneStoppedStillFire) {
  TestWorld t(kinds, assets,
              {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1"), place(kinds, "probe", 150, 150, "p 2")})});
  t.world->start();
  t.world->first(probe)->set_timer(0, 1);
  t.steps(3);  // fired in the first; none runs in the others
  log.clear();
  t.world->instances()[1]->set_timer(1, 2);
  t.steps(3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p 2:timer1"), 1);

  Platform p;
  p.audio = &t.audio;
  p.system = &t.system;
  p.ini = &t.ini;
  World copy(*t.world, p);
  copy.first(probe)->set_timer(2, 1);
  log.clear();
  t.world->step();
  EXPECT_TRUE(std::find(log.begin(), log.end(), "p 1:timer2") == log.end()) << "the original fired the copy's timer";
  copy.step();
  EXPECT_EQ(std::count(log.begin(), log.end(), "p 1:timer2"), 1);
}

// The timers' step goes in the order of the instances: a timer that a handler
// starts in an instance after its own is counted in the same frame, one in an
// instance before it from the next; removing an instance keeps the others' timers.
TEST_F(Fixture, TimersStartedByATimerCountInTheOrderOfTheInstances) {
  TestWorld t(kinds, assets,
              {scene("a", 200, 200,
                     {place(kinds, "probe", 50, 50, "p 1"), place(kinds, "starter", 0, 0, "p 2"),
                      place(kinds, "probe", 150, 150, "p 3")})});
  t.world->start();
  t.world->instances()[1]->set_timer(0, 1);
  std::vector<std::vector<std::string>> fired;
  const auto frame = [&] {
    log.clear();
    t.world->step();
    std::vector<std::string> timers;
    for (const std::string& l : log) {
      if (l.find(":timer") != std::string::npos) timers.push_back(l);
    }
    fired.push_back(timers);
  };
  for (int f = 0; f < 4; ++f) frame();
  EXPECT_EQ(fired, (std::vector<std::vector<std::string>>{{}, {"p 3:timer1"}, {"p 1:timer1"}, {}}));
  t.world->destroy(*t.world->instances()[0]);
  t.world->instances()[2]->set_timer(2, 2);
  fired.clear();
  for (int f = 0; f < 3; ++f) frame();
  EXPECT_EQ(fired, (std::vector<std::vector<std::string>>{{}, {"p 3:timer2"}, {}}));
}

TEST_F(Fixture, CreationRunsItsHandlerAtOnce) {
  TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "spawner", 10, 10, "p 1")})});
  t.world->start();
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:create-begin", ":create", "p 1:create-end", ":start"}));
}

TEST_F(Fixture, DeactivatedInstancesAreFrozenAndUncounted) {
  TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1")})});
  t.world->start();
  Instance* a = t.world->first(probe);
  a->set_timer(0, 2);
  a->set_hspeed(3);
  t.world->deactivate_all();
  log.clear();
  t.world->push_pointer(PointerAction::press, 50, 50);
  t.steps(5);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(a->x(), 50);
  EXPECT_EQ(a->timer(0), 2);
  EXPECT_FALSE(t.world->exists(probe));
  EXPECT_EQ(t.world->count(probe), 0);

  t.world->activate_all();
  t.steps(2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "p 1:timer0"), 1);
  EXPECT_EQ(a->x(), 56);
}

TEST_F(Fixture, SceneChangesTakeEffectAtTheEndOfTheFrameAndTheLastRequestWins) {
  TestWorld t(kinds, assets,
              {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p a")}),
               scene("b", 300, 300, {place(kinds, "probe", 60, 60, "p b")}),
               scene("c", 400, 400, {place(kinds, "probe", 70, 70, "p c")})});
  t.world->start();
  t.world->go_to("c");
  t.world->go_next();  // the last request of the frame wins: to b
  EXPECT_EQ(t.world->scene_name(), "a");
  log.clear();
  t.world->step();
  EXPECT_EQ(t.world->scene_name(), "b");
  // The frame ran whole in a, then a ended and b was entered.
  EXPECT_EQ(log, (std::vector<std::string>{"p a:update", "p a:draw", "p a:end", "p b:create", "p b:start"}));

  // Restart re-creates the placed instances in their stored state.
  Instance* b = t.world->first(probe);
  b->set_x(5);
  t.world->restart();
  t.world->step();
  EXPECT_EQ(t.world->first(probe)->x(), 60);
  EXPECT_NE(t.world->first(probe), nullptr);

  // Going next from the last scene stays; ending runs scene end and ends.
  t.world->go_next();
  t.world->step();
  EXPECT_EQ(t.world->scene_name(), "c");
  t.world->go_next();
  t.world->step();
  EXPECT_EQ(t.world->scene_name(), "c");
  log.clear();
  t.world->end_game();
  t.world->step();
  EXPECT_TRUE(t.world->ended());
  EXPECT_EQ(log.back(), "p c:end");
}

TEST_F(Fixture, ViewsAreResetFromTheSceneAtEveryEntry) {
  TestWorld t(kinds, assets, {scene("a", 200, 200), scene("b", 300, 300)});
  t.world->start();
  View v;
  v.left = 53.5;
  v.width = 853;
  v.height = 480;
  t.world->set_scene_view(1, v);
  t.world->go_to("b");
  t.world->step();
  EXPECT_EQ(t.world->view().left, 53.5);
  t.world->view().left = 900;  // moved during the visit
  t.world->restart();
  t.world->step();
  EXPECT_EQ(t.world->view().left, 53.5);
}

// The frame that leaves its scene is drawn in its step, while that scene
// still stands: the picture shows the scene it ends, not the next one's start.
TEST_F(Fixture, AFrameThatLeavesItsSceneIsDrawnBeforeTheSceneGoes) {
  TestWorld t(kinds, assets,
              {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p a")}),
               scene("b", 300, 300, {place(kinds, "probe", 60, 60, "p b")})});
  t.world->start();
  t.world->go_to("b");
  log.clear();
  t.world->step();
  EXPECT_EQ(log, (std::vector<std::string>{"p a:update", "p a:draw", "p a:end", "p b:create", "p b:start"}));
  EXPECT_EQ(t.canvas.scene_name(), "a");
  EXPECT_EQ(t.world->drawn_frame(), 0);
  t.world->draw();
  EXPECT_EQ(log.back(), "p b:start") << "that frame is drawn already";
  t.steps(1);
  EXPECT_EQ(log.back(), "p b:draw");
  EXPECT_EQ(t.world->drawn_frame(), 1);
}

TEST_F(Fixture, PointerEventsFollowTheShapeUnderThePointer) {
  TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1")})});
  t.world->start();
  log.clear();
  t.world->push_pointer(PointerAction::press, 55, 55);
  t.world->push_pointer(PointerAction::move, 100, 100);  // leaves the probe
  t.world->push_pointer(PointerAction::release, 100, 100);
  t.steps(1);
  EXPECT_EQ(log, (std::vector<std::string>{"p 1:press", "p 1:leave", "p 1:update", "p 1:draw"}));
  EXPECT_TRUE(t.world->pointer_released());
  t.world->step();
  EXPECT_FALSE(t.world->pointer_released());
}

TEST_F(Fixture, SpeedZeroKeepsTheDirection) {
  TestWorld t(kinds, assets, {scene("a", 200, 200, {place(kinds, "probe", 50, 50, "p 1")})});
  t.world->start();
  Instance* a = t.world->first(probe);
  a->set_motion(135, 7);
  a->set_speed(0);
  EXPECT_EQ(a->hspeed(), 0);
  EXPECT_EQ(a->direction(), 135);
  a->set_speed(7);
  EXPECT_NEAR(a->hspeed(), -7 / std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(a->vspeed(), -7 / std::sqrt(2.0), 1e-9);
}

TEST_F(Fixture, RandomNumbersAreReproducibleFromTheSeed) {
  auto draws = [&] {
    TestWorld t(kinds, assets, {scene("a", 200, 200)});
    std::vector<double> v;
    for (int i = 0; i < 3; ++i) {
      v.push_back(t.world->random_range(20, 50));
      t.world->randomize();
    }
    return v;
  };
  const auto a = draws(), b = draws();
  EXPECT_EQ(a, b);
  for (double d : a) {
    EXPECT_GE(d, 20);
    EXPECT_LT(d, 50);
  }
  EXPECT_NE(a[0], a[1]);
}

// A sprite that shows nowhere in the view is not drawn; one that reaches
// into it, however scaled, mirrored or turned, is.
TEST(WorldDrawing, LeavesOutOnlySpritesWhollyOutsideTheView) {
  static constexpr KindTag plain{"plain"};
  Registry kinds;
  kinds.add<Plain>(plain, {.sprite = "spr_sq"});
  kinds.resolve();
  Assets assets;
  assets.sprites["spr_sq"] = test::square_sprite("spr_sq", 20);  // reaches 10 each way, 14.1 turned
  struct Case {
    double x, y, xscale, yscale, angle;
    bool drawn;
  };
  // The view: 100 to 300 across and down.
  const Case cases[] = {
      {200, 200, 1, 1, 0, true},   {95, 200, 1, 1, 0, true},    {75, 200, 1, 1, 0, false},
      {75, 210, 3, 1, 0, true},    {312, 200, -1.5, 1, 0, true}, {320, 200, 1, 1, 0, false},
      {210, 335, 1, 4, 0, true},   {200, 335, 1, 1, 0, false},  {88, 200, 1, 1, 45, true},
      {200, 50, 1, 1, 0, false},   {210, 50, 1, -6, 0, true},
  };
  SceneData s = test::scene("a", 400, 400);
  s.view.left = s.view.top = 100;
  s.view.width = s.view.height = 200;
  for (const Case& c : cases) s.instances.push_back(test::place(kinds, "plain", c.x, c.y));
  test::TestWorld t(kinds, assets, {s});
  t.world->start();
  for (size_t i = 0; i < std::size(cases); ++i) {
    Instance& in = *t.world->instances()[i];
    in.set_xscale(cases[i].xscale);
    in.set_yscale(cases[i].yscale);
    in.set_angle(cases[i].angle);
  }
  t.steps(1);
  std::vector<double> drawn;
  for (const auto& d : t.canvas.calls()) drawn.push_back(d.x * 1000 + d.y);
  for (const Case& c : cases) {
    const bool found = std::find(drawn.begin(), drawn.end(), c.x * 1000 + c.y) != drawn.end();
    EXPECT_EQ(found, c.drawn) << c.x << "," << c.y << " scaled " << c.xscale << "x" << c.yscale << " turned " << c.angle;
  }
}

}  // namespace
}  // namespace carom
