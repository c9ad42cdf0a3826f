// One frame of a busy scene: about 60 instances moving, turning and bouncing
// off walls and each other, drawn to the recording canvas.
#include <benchmark/benchmark.h>

#include <memory>

#include "runtime/headless/headless.h"
#include "runtime/world.h"

namespace carom {
namespace {

class Wall : public Instance {};

class Bouncer : public Instance {
 public:
  void on_update(World&) override { angle += 3; }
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
  Busy() : audio(assets), system(OsFamily::Linux, 720, 480), ini("/nonexistent", nullptr) {
    kinds.add<Wall>(wall, {.sprite = "spr_wall"});
    kinds.add<Bouncer>(bouncer, {.sprite = "spr_bouncer", .contacts = {wall, bouncer}});
    kinds.resolve();
    assets.sprites["spr_wall"] = box("spr_wall", 960, 20);
    assets.sprites["spr_side"] = box("spr_side", 20, 640);
    assets.sprites["spr_bouncer"] = box("spr_bouncer", 24, 24);
    SceneData s;
    s.name = "busy";
    s.width = 960;
    s.height = 640;
    s.view.width = 960;
    s.view.height = 640;
    auto put = [&](const char* kind, double x, double y, double xs, double ys) {
      Placement p;
      p.kind = &kinds.get(kind);
      p.x = x;
      p.y = y;
      p.xscale = xs;
      p.yscale = ys;
      s.instances.push_back(p);
    };
    put("wall", 480, 10, 1, 1);
    put("wall", 480, 630, 1, 1);
    put("wall", 10, 320, 0.02, 32);
    put("wall", 950, 320, 0.02, 32);
    for (int i = 0; i < 56; ++i) put("bouncer", 60 + (i % 14) * 62, 80 + (i / 14) * 120, 1, 1);
    Platform p;
    p.canvas = &canvas;
    p.audio = &audio;
    p.system = &system;
    p.ini = &ini;
    world = std::make_unique<World>(kinds, assets, std::vector<SceneData>{s}, p, 1);
    world->start();
    int k = 0;
    for (const auto& in : world->instances()) {
      if (in->is(bouncer)) in->set_motion(17.0 * k++, 4);
    }
  }
  Registry kinds;
  Assets assets;
  headless::RecordingCanvas canvas;
  headless::FrameAudio audio;
  headless::FixedSystem system;
  IniStore ini;
  std::unique_ptr<World> world;
};

void BM_BusyFrame(benchmark::State& state) {
  Busy b;
  for (auto _ : state) b.world->step();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BusyFrame);

}  // namespace
}  // namespace carom
