// A game on the headless platform that goes straight to the level map, for
// the level map's and the page scroller's tests.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <unistd.h>

#include "game/headless_game.h"
#include "support/game_data.h"
#include "support/temp_dir.h"
#include "levelselect/kinds.h"

namespace carom::map_test {

using test::TempDir;
using test::asset_dir;

// The real assets, with the scenes of a fixture folder (under the tests
// folder) in place of the built-in ones of the same name.
inline const GameData& game_data(const std::string& fixture_dir = "") {
  return test::game_data(fixture_dir.empty() ? "" : std::string(CAROM_TEST_FIXTURES) + "/" + fixture_dir);
}

struct Display {
  OsFamily os;
  int width, height;
};

// Displays whose fitted views are 720, 853 and 1100 wide.
inline constexpr Display kView720{OsFamily::IOS, 720, 480};
inline constexpr Display kView853{OsFamily::IOS, 1920, 1080};
inline constexpr Display kView1100{OsFamily::IOS, 2200, 960};

class MapGame {
 public:
  explicit MapGame(Display d = kView720, const std::string& fixture_dir = "", std::string data_dir = "") {
    HeadlessOptions o;
    o.os = d.os;
    o.display_width = d.width;
    o.display_height = d.height;
    o.data_dir = data_dir.empty() ? own_data_.str() : data_dir;
    game_ = std::make_unique<HeadlessGame>(game_data(fixture_dir), o);
    game_->start();
    game_->step();  // start-up fits the views and asks for the logo
  }

  // Enters the level map with the flags as they stand; no frame has run in it yet.
  void enter_map() {
    w().go_to("rm_LevelSelection");
    game_->step();
  }

  World& w() { return game_->world(); }
  HeadlessGame& game() { return *game_; }
  void step(int n = 1) { game_->step(n); }

  Instance& only(KindId kind) {
    Instance* in = w().first(kind);
    EXPECT_NE(in, nullptr) << "no " << kind.name();
    return *in;
  }
  Instance& only(const std::string& kind) { return only(w().kinds().get(kind).id()); }
  Instance* button(int level) { return w().with_role(kinds::levelgotoButton, "level " + std::to_string(level)); }
  Instance* lock(int level) { return w().with_role(kinds::levelLock, "level " + std::to_string(level)); }

  // A release of the pointer at a place, seen by the next frame.
  void release_at(double x, double y) { w().push_pointer(PointerAction::release, x, y); }
  void move_to(double x, double y) { w().push_pointer(PointerAction::move, x, y); }
  // A release over an instance where it stands now.
  void release_over(const Instance& in) { release_at(in.x(), in.y()); }

  // Starts of a sound since the last call.
  int plays(const std::string& sound) {
    int n = 0;
    for (const auto& p : game_->audio().take_played()) n += p.sound == sound;
    return n;
  }

 private:
  TempDir own_data_;  // the private storage, unless the test gives one
  std::unique_ptr<HeadlessGame> game_;
};

}  // namespace carom::map_test
