// A headless game on the real assets, for the menu's and the logo's tests:
// its own save folder, input by scene coordinates, and looks at instances,
// deactivated ones included.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/headless_game.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace carom::menu_test {

using test::game_data;

// Where the menu's pieces stand in rm_menu.
struct Spot {
  double x, y;
};
inline constexpr Spot kPlay{480, 290}, kSettings{360, 400}, kCredits{480, 400}, kInstructions{600, 400};
// Where the settings overlay puts its pieces (scene centre 480, 320).
inline constexpr Spot kSoundBox{510, 260}, kResetBox{540, 340}, kSettingsClose{612, 144};
// Somewhere that holds nothing that reacts.
inline constexpr Spot kEmpty{900, 80};

class Game {
 public:
  explicit Game(uint64_t seed = 1, OsFamily os = OsFamily::Linux) {
    HeadlessOptions o;
    o.os = os;
    o.data_dir = dir_.str();
    o.seed = seed;
    game_ = std::make_unique<HeadlessGame>(game_data(), o);
  }

  World& world() { return game_->world(); }
  HeadlessGame& headless() { return *game_; }
  const std::filesystem::path& dir() const { return dir_.path(); }
  bool save_exists() const { return std::filesystem::exists(dir_.path() / "Levels.ini"); }
  void write_save(const std::string& text) { std::ofstream(dir_.path() / "Levels.ini") << text; }
  const std::filesystem::path& data_dir() const { return dir_.path(); }

  void start() {
    if (started_) return;
    started_ = true;
    game_->start();
  }
  void step(int frames = 1) { game_->step(frames); }
  // From rm_start through the logo; returns with rm_menu just entered.
  void to_menu() {
    start();
    for (int i = 0; i < 1000 && world().scene_name() != "rm_menu"; ++i) step();
    ASSERT_EQ(world().scene_name(), "rm_menu");
  }

  // Input seen by the next frame; each of these runs that frame.
  void press(Spot s) {
    world().push_pointer(PointerAction::press, s.x, s.y);
    step();
  }
  void release(Spot s) {
    world().push_pointer(PointerAction::release, s.x, s.y);
    step();
  }
  void tap(Spot s) {
    press(s);
    release(s);
  }
  void back_press() {
    world().push_key(true, kBackKey);
    step();
  }

  // Every instance of a kind in creation order, deactivated ones included.
  std::vector<Instance*> all(const std::string& kind) {
    std::vector<Instance*> out;
    for (const auto& p : world().instances()) {
      if (p->kind() == kind && !p->destroyed()) out.push_back(p.get());
    }
    return out;
  }
  Instance* one(const std::string& kind) {
    auto v = all(kind);
    return v.size() == 1 ? v.front() : nullptr;
  }
  std::vector<std::string> kinds() {
    std::vector<std::string> out;
    for (const auto& p : world().instances()) out.push_back(p->kind());
    return out;
  }

  // Sounds started since the last call.
  std::vector<headless::PlayedSound> played() { return game_->audio().take_played(); }
  int clicks() {
    int n = 0;
    for (const auto& p : played()) n += p.sound == "snd_buttonclick";
    return n;
  }
  const std::vector<headless::DrawnText>& texts() { return game_->canvas().texts(); }

 private:
  test::TempDir dir_;  // the private storage; it outlives the game
  std::unique_ptr<HeadlessGame> game_;
  bool started_ = false;
};

}  // namespace carom::menu_test
