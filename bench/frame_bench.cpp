// One frame of a busy scene: about 60 instances moving, turning and bouncing
// off walls and each other, drawn to the recording canvas.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/world.h"
#include "support/test_world.h"

namespace carom {
namespace {

// Times a step and a draw of one world that keeps running from iteration to iteration. Busy builds
// it once, before the timed loop: it registers the two kinds, makes their sprites in code, places
// the walls and bouncers, starts the world and then sets the bouncers moving. Contacts are
// answered through World::bounce.
class Wall : public Instance {};

class Bouncer : public Instance {
 public:
  void on_update(World&) override { set_angle(angle() + 3); }
  void on_contact(World& w, Instance& other) override { w.bounce(*this, other); }
};

Sprite box(const char* name, int w, int h) {
  Sprite s;
  s.name = name;
  s.width = w;
  s.height = h;
  s.origin = {w / 2.0, h / 2.0};
  s.boxes.push_back({0, 0, static_cast<double>(w), static_cast<double>(h)});
  return s;
}

constexpr KindTag wall{"wall"}, bouncer{"bouncer"};

struct Busy {
  Busy() {
    kinds.add<Wall>(wall, {.sprite = "spr_wall"});
    kinds.add<Bouncer>(bouncer, {.sprite = "spr_bouncer", .contacts = {wall, bouncer}});
    kinds.resolve();
    Assets assets;
    assets.sprites["spr_wall"] = box("spr_wall", 960, 20);
    assets.sprites["spr_bouncer"] = box("spr_bouncer", 24, 24);
    std::vector<Placement> placed;
    auto put = [&](const char* kind, double x, double y, double xs, double ys) {
      Placement p = test::place(kinds, kind, x, y);
      p.xscale = xs;
      p.yscale = ys;
      placed.push_back(p);
    };
    put("wall", 480, 10, 1, 1);
    put("wall", 480, 630, 1, 1);
    // The long wall sprite stood on end by scaling: 960 * 0.02 = 19.2 wide and 20 * 32 = 640 high,
    // the scene's full height.
    put("wall", 10, 320, 0.02, 32);
    put("wall", 950, 320, 0.02, 32);
    // Four rows of fourteen: i = 15 lands in column 1, row 1, at (122, 200). Centres at least 62
    // apart keep the 24-wide boxes from touching at the start.
    for (int i = 0; i < 56; ++i) put("bouncer", 60 + (i % 14) * 62, 80 + (i / 14) * 120, 1, 1);
    t = std::make_unique<test::TestWorld>(kinds, std::move(assets),
                                          std::vector<SceneData>{test::scene("busy", 960, 640, placed)});
    world = t->world.get();
    world->start();
    int k = 0;
    for (const auto& in : world->instances()) {
      // k counts bouncers alone, so the third heads at 34 degrees.
      if (in->is(bouncer)) in->set_motion(17.0 * k++, 4);
    }
  }
  Registry kinds;
  std::unique_ptr<test::TestWorld> t;
  World* world = nullptr;
};

void BM_BusyFrame(benchmark::State& state) {
  Busy b;
  for (auto _ : state) {
    b.world->step();
    b.world->draw();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyFrame);

}  // namespace
}  // namespace carom
