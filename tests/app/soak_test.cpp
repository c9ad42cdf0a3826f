// Seeded random play through the runner, on every scene and several display
// shapes: taps on what is shown and anywhere else (outside the scene too),
// drags, releases and the back key. After each burst the game must still be
// sound: every number finite, instance counts bounded, any menu or board
// closable, the menu leading to the map and back, and a level that can be
// launched and paused.
//
// CAROM_SOAK_FRAMES sets how many frames to play (a bounded run by default);
// CAROM_SOAK_SEED the seed (a fixed one by default, so a failure repeats).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <sstream>

#include "runner/dump.h"
#include "game/headless_game.h"
#include "runner/runner.h"
#include "common/kinds.h"
#include "level/kinds.h"
#include "menu/kinds.h"
#include "shell/scenes.h"

namespace carom {
namespace {

constexpr size_t kMaxInstances = 400;

struct Shape {
  OsFamily os;
  int width, height;
};
constexpr Shape kShapes[] = {{OsFamily::Linux, 720, 480},    {OsFamily::Android, 2340, 1080},
                             {OsFamily::Android, 1080, 2340}, {OsFamily::IOS, 1024, 768},
                             {OsFamily::Android, 800, 480},   {OsFamily::Windows, 1920, 1080}};

long env_number(const char* name, long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atol(v) : fallback;
}

const GameData& data() {
  static const auto d = GameData::load(CAROM_SOURCE_ASSETS, "");
  return *d;
}

class Soak {
 public:
  Soak(uint64_t seed, Shape shape) : rng_(seed) {
    HeadlessOptions o;
    o.os = shape.os;
    o.display_width = shape.width;
    o.display_height = shape.height;
    o.seed = seed;
    game_ = std::make_unique<HeadlessGame>(data(), o);
    game_->start();
    where_ = std::string(os_name(shape.os)) + " " + std::to_string(shape.width) + "x" + std::to_string(shape.height) +
             ", seed " + std::to_string(seed);
  }

  World& w() { return game_->world(); }
  bool ended() { return w().ended(); }
  long frame() { return w().frame(); }

  // Runs script text through the runner's parser and executor.
  void run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream out, err;
    const auto commands = parse_script(in, scene_order(), err);
    ASSERT_TRUE(commands) << err.str() << "in\n" << script;
    ASSERT_EQ(run_script(*game_, *commands, out, err, nullptr), 0) << err.str();
  }

  std::string tap(double x, double y) { return "tap " + num(x) + " " + num(y) + "\n"; }

  // A burst of random input.
  std::string burst() {
    std::string s;
    // Now and then first a jump to any scene, when nothing is frozen (as a
    // player could have come there).
    if (calm() && real(0, 1) < 0.15) {
      const auto scenes = scene_order();
      s += "goto " + scenes[static_cast<size_t>(pick(1, static_cast<int>(scenes.size()) - 1))] + "\nwait 2\n";
    }
    const int n = pick(5, 25);
    for (int i = 0; i < n; ++i) {
      const double r = real(0, 1);
      if (r < 0.35) {  // on something shown
        const auto& all = w().instances();
        if (all.empty()) continue;
        const Instance& in = *all[static_cast<size_t>(pick(0, static_cast<int>(all.size()) - 1))];
        s += tap(in.x() + real(-12, 12), in.y() + real(-12, 12));
      } else if (r < 0.55) {  // anywhere, outside the scene too
        s += tap(real(-200, w().scene_width() + 200), real(-200, w().scene_height() + 200));
      } else if (r < 0.65) {  // a drag
        s += "press " + num(real(0, 960)) + " " + num(real(0, 640)) + "\n";
        for (int k = pick(1, 8); k > 0; --k) s += "move " + num(real(-50, 1010)) + " " + num(real(-50, 690)) + "\nwait 1\n";
        s += "release " + num(real(-50, 1010)) + " " + num(real(-50, 690)) + "\nwait 1\n";
      } else if (r < 0.68) {
        s += real(0, 1) < 0.5 ? "back press\nwait 1\n" : "back release\nwait 1\n";
      } else if (r < 0.72) {
        s += "release " + num(real(0, 960)) + " " + num(real(0, 640)) + "\n";
      } else {
        s += "wait " + std::to_string(pick(1, 40)) + "\n";
      }
    }
    return s;
  }

  // The invariants that hold after any input.
  void check_sound() {
    ASSERT_LE(w().instances().size(), kMaxInstances) << where_ << ": instances pile up in " << w().scene_name();
    check_finite(dump_state(*game_), "dump");
  }

  // Nothing open or frozen. (A level unfreezes as it starts, so a freeze left
  // by a pause opened on the way out of a level is no matter elsewhere.)
  bool calm() {
    const bool in_level = w().scene_name().rfind("rm_level", 0) == 0;
    return !w().flags.overlay_open && (!in_level || !w().flags.level_frozen) && !w().change_pending();
  }

  // Whatever is open closes through its own buttons, and the game is calm again.
  void settle() {
    bool waited = false;  // out the deferred buttons' 5 or 6 frames
    for (int tries = 0; tries < 12 && !ended(); ++tries) {
      if (calm() && !w().exists(kinds::closeButton) && !w().exists(kinds::pausemenu)) {
        if (waited) return;
        run("wait 8\n");
        waited = true;
        continue;
      }
      waited = false;
      if (w().exists(kinds::prefsBoard)) {
        run("back press\nwait 1\nback release\nwait 1\n");
      } else if (Instance* c = w().first(kinds::closeButton)) {
        run(tap(c->x(), c->y()) + "wait 2\n");
      } else if (Instance* r = w().first(kinds::resumebutton); r && w().flags.level_frozen) {
        run(tap(r->x(), r->y()) + "wait 4\n");
      } else if (Instance* b = w().first(kinds::ButtonLevels); b && w().flags.level_frozen) {
        run(tap(b->x(), b->y()) + "wait 8\n");
      } else {
        run("wait 10\n");
      }
    }
    if (ended()) return;
    ASSERT_TRUE(calm() && !w().exists(kinds::closeButton) && !w().exists(kinds::pausemenu)) << where_ << ": stuck in " << w().scene_name() << " with the overlay " << w().flags.overlay_open
                        << ", frozen " << w().flags.level_frozen;
  }

  // Enters a scene afresh as the runner's goto does. A change the scene asks for in
  // the same frame (a ball meeting a hazard restarts the level) wins, as the
  // last request of a frame does, so it may take a second try.
  void go(const std::string& scene) {
    for (int i = 0; i < 3 && (i == 0 || w().scene_name() != scene); ++i) run("goto " + scene + "\nwait 3\n");
    ASSERT_EQ(w().scene_name(), scene) << where_;
  }

  // From the menu to the level map and back with the back key.
  void menu_map_and_back() {
    go("rm_menu");
    Instance* play = w().first(kinds::playButton);
    ASSERT_NE(play, nullptr) << where_ << ": no play button";
    run(tap(play->x(), play->y()) + "wait 8\n");
    ASSERT_EQ(w().scene_name(), "rm_LevelSelection") << where_ << ": the play button leads nowhere";
    run("back press\nwait 1\nback release\nwait 3\n");
    ASSERT_EQ(w().scene_name(), "rm_menu") << where_ << ": the back key does not leave the map";
  }

  // A level launches its ball, pauses and resumes.
  void launch_and_pause(int level) {
    go(level_scene(level));
    ASSERT_FALSE(w().flags.level_frozen) << where_ << ": " << level_scene(level) << " starts frozen";
    Instance* arrow = w().first(kinds::arrow_ball);
    ASSERT_NE(arrow, nullptr) << where_ << ": no arrow in " << level_scene(level);
    const int arrow_id = arrow->id();
    run("move " + num(arrow->x() + 150) + " " + num(arrow->y()) + "\nwait 1\nrelease " + num(arrow->x() + 150) + " " +
        num(arrow->y()) + "\nwait 1\n");
    // Launched: the ball flies, or it has already met a hazard and the level
    // has begun again with a new arrow.
    const Instance* now = w().first(kinds::arrow_ball);
    ASSERT_TRUE(w().count(kinds::ball) >= 1 || (now && now->id() != arrow_id))
        << where_ << ": " << level_scene(level) << " launches no ball";
    run("wait 1\n");
    Instance* pause = w().first(kinds::pausebutton);
    ASSERT_NE(pause, nullptr);
    run(tap(pause->x(), pause->y()));
    ASSERT_TRUE(w().flags.level_frozen) << where_ << ": " << level_scene(level) << " does not pause";
    Instance* resume = w().first(kinds::resumebutton);
    ASSERT_NE(resume, nullptr);
    run(tap(resume->x(), resume->y()) + "wait 4\n");
    ASSERT_FALSE(w().flags.level_frozen);
    ASSERT_FALSE(w().exists(kinds::pausemenu)) << where_ << ": the pause menu stays after resume";
  }

  int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
  double real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  const std::string& where() const { return where_; }

 private:
  static std::string num(double v) {
    std::ostringstream o;
    o << std::round(v * 10) / 10;
    return o.str();
  }

  void check_finite(const nlohmann::ordered_json& j, const std::string& path) {
    if (j.is_number_float()) {
      ASSERT_TRUE(std::isfinite(j.get<double>())) << where_ << ": " << path << " is " << j.get<double>();
    } else if (j.is_object()) {
      for (const auto& [k, v] : j.items()) check_finite(v, path + "." + k);
    } else if (j.is_array()) {
      for (size_t i = 0; i < j.size(); ++i) check_finite(j[i], path + "[" + std::to_string(i) + "]");
    }
  }

  std::mt19937_64 rng_;
  std::unique_ptr<HeadlessGame> game_;
  std::string where_;
};

TEST(Soak, RandomPlayNeverBreaksOrLocksTheGame) {
  const long frames = env_number("CAROM_SOAK_FRAMES", 200000);
  const uint64_t seed = static_cast<uint64_t>(env_number("CAROM_SOAK_SEED", 20261223));
  const long per_game = std::max(2000L, frames / static_cast<long>(std::size(kShapes)));
  long played = 0, bursts = 0, games = 0;
  std::set<std::string> scenes;
  for (uint64_t round = 0; played < frames; ++round) {
    Soak s(seed + round, kShapes[round % std::size(kShapes)]);
    ++games;
    while (!s.ended() && s.frame() < per_game && played + s.frame() < frames) {
      s.run(s.burst());
      if (::testing::Test::HasFatalFailure()) return;
      ++bursts;
      scenes.insert(s.w().scene_name());
      s.check_sound();
      if (::testing::Test::HasFatalFailure()) return;
      if (bursts % 8 == 0 && !s.ended()) {
        s.settle();
        if (::testing::Test::HasFatalFailure() || s.ended()) break;
        if (bursts % 16 == 0) {
          s.menu_map_and_back();
        } else {
          s.launch_and_pause(s.pick(1, kLevels));
        }
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
    played += s.frame();
  }
  std::cout << played << " frames in " << bursts << " bursts over " << games << " games, " << scenes.size()
            << " scenes seen\n";
}

}  // namespace
}  // namespace carom
