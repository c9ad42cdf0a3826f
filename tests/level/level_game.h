// A game on the headless platform for the level tests: the real assets,
// optionally with fixture scenes in place of the built-in ones, a save folder
// of its own, and helpers to enter a level, press and release, and look at
// what the level holds.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/headless_game.h"
#include "support/game_data.h"
#include "support/temp_dir.h"
#include "level/kinds.h"

namespace carom::testing {

namespace fs = std::filesystem;

using test::TempDir;
using test::asset_dir;

// Game data with the real assets, cached per scene-override folder.
inline const GameData& game_data(const std::string& override_dir = "") { return test::game_data(override_dir); }

// One placed instance of a fixture scene.
struct Placed {
  std::string kind;
  double x, y;
  std::string role = "";
  double xscale = 1, yscale = 1, angle = 0;
};

// The frame every level holds, as the real levels place it.
inline std::vector<Placed> level_frame(double arrow_x = 200, double arrow_y = 320) {
  return {{"blackbar", 120, 320, "", 1, 40},   {"whitebar", 480, 80, "", 40, 1},
          {"whitebar2", 480, 560, "", 40, 1},  {"exitbar", 840, 320, "", 1, 40},
          {"pausebutton", 180, 140},           {"arrow_ball", arrow_x, arrow_y}};
}

// Fixture scenes written to a folder of their own, to replace built-in ones.
class SceneFixture {
 public:
  void write(const std::string& scene, const std::vector<Placed>& instances) {
    std::ofstream f(dir_.path() / (scene + ".json"));
    f << "{\"name\": \"" << scene << "\", \"width\": 960, \"height\": 640, \"instances\": [";
    for (size_t i = 0; i < instances.size(); ++i) {
      const Placed& p = instances[i];
      f << (i ? ",\n" : "\n") << "{\"kind\": \"" << p.kind << "\", \"x\": " << p.x << ", \"y\": " << p.y
        << ", \"xscale\": " << p.xscale << ", \"yscale\": " << p.yscale << ", \"angle\": " << p.angle;
      if (!p.role.empty()) f << ", \"role\": \"" << p.role << "\"";
      f << "}";
    }
    f << "]}\n";
  }
  std::string dir() const { return dir_.path().string(); }

 private:
  TempDir dir_;
};

struct GameOptions {
  OsFamily os = OsFamily::Linux;
  int display_width = 720, display_height = 480;
  double dpi = 0;         // 0: the system family's usual density
  std::string scene_dir;  // fixture scenes, or "" for the built-in ones
  bool hints = false;     // prove hints, as the runner does
};

class LevelGame {
 public:
  explicit LevelGame(GameOptions o = {}) : data_(game_data(o.scene_dir)) {
    HeadlessOptions h;
    h.os = o.os;
    h.display_width = o.display_width;
    h.display_height = o.display_height;
    h.dpi = o.dpi;
    h.data_dir = save_dir_.path().string();
    h.hints = o.hints;
    game_ = std::make_unique<HeadlessGame>(data_, h);
    game_->start();
    game_->step();  // start-up fits the views
  }

  World& w() { return game_->world(); }
  HeadlessGame& game() { return *game_; }
  IniStore& ini() { return game_->ini(); }

  // Enters a scene at the end of one frame; its instances exist but have had
  // no frame update yet.
  void enter(const std::string& scene) {
    w().go_to(scene);
    step();
    ASSERT_EQ(w().scene_name(), scene);
  }
  void step(int frames = 1) { game_->step(frames); }
  // The input of the next frame.
  void press(double x, double y) { w().push_pointer(PointerAction::press, x, y); }
  void release(double x, double y) { w().push_pointer(PointerAction::release, x, y); }
  void move(double x, double y) { w().push_pointer(PointerAction::move, x, y); }
  // Pointer press over a place, one frame, release over it, one frame.
  void tap(double x, double y) {
    press(x, y);
    step();
    release(x, y);
    step();
  }

  // The texts of the last frame but the level's number in the corner.
  std::vector<headless::DrawnText> board_texts() const {
    std::vector<headless::DrawnText> out;
    for (const headless::DrawnText& t : game_->canvas().texts()) {
      const bool corner = t.text.rfind("Level ", 0) == 0 && (t.font == "fnt_menu" || t.font == "fnt_small");
      if (!corner) out.push_back(t);
    }
    return out;
  }

  // Kinds by handle, or by the name the scene files and the dump use.
  KindId kind_named(const std::string& name) { return w().kinds().get(name).id(); }
  Instance* one(KindId kind) { return w().first(kind); }
  Instance* one(const std::string& kind) { return one(kind_named(kind)); }
  Instance& the(KindId kind) {
    Instance* in = w().first(kind);
    EXPECT_NE(in, nullptr) << "no " << kind.name();
    if (!in) throw std::runtime_error(std::string("no ") + kind.name());
    return *in;
  }
  Instance& the(const std::string& kind) { return the(kind_named(kind)); }
  int count(KindId kind) { return w().count(kind); }
  int count(const std::string& kind) { return count(kind_named(kind)); }
  Instance* brick(int n) { return w().with_role(kinds::kill_brick, "brick " + std::to_string(n)); }
  std::vector<Instance*> all(KindId kind) {
    std::vector<Instance*> out;
    w().each(kind, [&](Instance& in) { out.push_back(&in); });
    return out;
  }
  std::vector<Instance*> all(const std::string& kind) { return all(kind_named(kind)); }

  // How often a sound was started since the last call.
  int started(const std::string& sound) {
    refresh_sounds();
    return played_[sound];
  }
  void forget_sounds() {
    refresh_sounds();
    played_.clear();
  }

  // A key of the save file, or -1 when it is absent.
  double saved(const std::string& key) {
    ini().open("Levels.ini");
    const double v = ini().read("Levels", key, -1);
    ini().close();
    return v;
  }
  void save(const std::string& key, double value) {
    ini().open("Levels.ini");
    ini().write("Levels", key, value);
    ini().close();
  }

 private:
  void refresh_sounds() {
    for (const auto& p : game_->audio().take_played()) ++played_[p.sound];
  }

  TempDir save_dir_;
  const GameData& data_;
  std::unique_ptr<HeadlessGame> game_;
  std::map<std::string, int> played_;
};

}  // namespace carom::testing
