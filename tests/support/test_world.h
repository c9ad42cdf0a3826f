// A small world for runtime tests and benchmarks: kinds and scenes made by
// the caller, the headless platform, and a temporary data folder.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/headless/headless.h"
#include "runtime/ini.h"
#include "runtime/world.h"
#include "support/temp_dir.h"

namespace carom::test {

// A placed instance in a scene made by a test.
inline Placement place(const Registry& r, const std::string& kind, double x, double y, std::string role = "") {
  Placement p;
  p.kind = &r.get(kind);
  p.x = x;
  p.y = y;
  p.role = std::move(role);
  return p;
}

inline SceneData scene(std::string name, int w, int h, std::vector<Placement> instances = {}) {
  SceneData s;
  s.name = std::move(name);
  s.width = w;
  s.height = h;
  s.instances = std::move(instances);
  s.view.width = w;
  s.view.height = h;
  s.view.port = {0, 0, w, h};
  return s;
}

// Owns everything a World needs.
struct TestWorld {
  TestWorld(const Registry& kinds, Assets assets_in, std::vector<SceneData> scenes,
            OsFamily os = OsFamily::Linux, int dw = 720, int dh = 480)
      : assets(std::move(assets_in)), audio(assets), system(os, dw, dh), ini(dir.str(), nullptr) {
    Platform p;
    p.canvas = &canvas;
    p.audio = &audio;
    p.system = &system;
    p.ini = &ini;
    world = std::make_unique<World>(kinds, assets, std::move(scenes), p, 7);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) {
      world->step();
      world->draw();
    }
  }
  TempDir dir;
  Assets assets;
  headless::RecordingCanvas canvas;
  headless::FrameAudio audio;
  headless::FixedSystem system;
  IniStore ini;
  std::unique_ptr<World> world;
};

// A square sprite of the given size, its origin at the centre.
inline Sprite square_sprite(const std::string& name, double size) {
  Sprite s;
  s.name = name;
  s.width = s.height = static_cast<int>(size);
  s.origin = {size / 2, size / 2};
  s.boxes.push_back({0, 0, size, size});
  return s;
}

}  // namespace carom::test
