// A whole visit without a pointer: by gamepad alone and by keys alone, from
// the menu through the settings, the level map and a level to the menu
// again, and out by the back key. The runner's scripts drive it.
#include <gtest/gtest.h>

#include <sstream>

#include "game/headless_game.h"
#include "runner/runner.h"
#include "support/game_data.h"
#include "support/temp_dir.h"

namespace carom {
namespace {

std::vector<std::string> scene_names() {
  std::vector<std::string> out;
  for (const SceneData& s : test::game_data().scenes) out.push_back(s.name);
  return out;
}

// The words that work the game: a pad's, or the keyboard's.
struct Controls {
  const char* name;
  std::string connect, up, down, left, right, ok, back, pause, fine_on, fine_off, next_page, aim_left, prev_page;
};
const Controls kPad{"pad",      "pad connect\n",      "pad up tap\n",   "pad down tap\n", "pad left tap\n",
                    "pad right tap\n", "pad a tap\n", "pad b tap\n",    "pad start tap\n", "pad lb press\n",
                    "pad lb release\n", "pad rb tap\n", "pad stick -1 0\nwait 10\npad stick 0 0\n",
                    "pad lb tap\n"};
const Controls kKeys{"keys",        "",                    "key up tap\n",   "key down tap\n",  "key left tap\n",
                     "key right tap\n", "key enter tap\n", "key escape tap\n", "key p tap\n",  "key shift press\n",
                     "key shift release\n", "key right tap\nkey right tap\n",
                     "key left tap\nkey left tap\nkey left tap\n", "key left tap\nkey left tap\nkey left tap\n"};

class Visit {
 public:
  Visit() {
    HeadlessOptions o;
    o.data_dir = dir_.str();
    game_ = std::make_unique<HeadlessGame>(test::game_data(), o);
    game_->start();
  }
  void run(const std::string& script) {
    std::istringstream in(script);
    std::ostringstream err, out;
    auto commands = parse_script(in, scene_names(), err);
    ASSERT_TRUE(commands) << err.str();
    ASSERT_EQ(run_script(*game_, *commands, out, err, {}), 0) << err.str();
  }
  World& w() { return game_->world(); }
  // The kind under the ring ("" when it is not shown).
  std::string focused() {
    const int id = game_->navigator().focused();
    for (const auto& p : w().instances()) {
      if (p->id() == id && !p->destroyed()) return p->kind();
    }
    return "";
  }
  bool exists(const std::string& kind) {
    for (const auto& p : w().instances()) {
      if (p->kind() == kind && p->active() && !p->destroyed()) return true;
    }
    return false;
  }
  double arrow_angle() {
    for (const auto& p : w().instances()) {
      if (p->kind() == "arrow_ball") return p->angle();
    }
    return -1;
  }
  // Moves the ring one way until it stands on the kind.
  void focus(const std::string& kind, const std::string& step) {
    for (int i = 0; i < 8 && focused() != kind; ++i) run(step);
    ASSERT_EQ(focused(), kind);
  }
  headless::RecordingCanvas& canvas() { return game_->canvas(); }

 private:
  test::TempDir dir_;
  std::unique_ptr<HeadlessGame> game_;
};

class WholeVisit : public testing::TestWithParam<Controls> {};

TEST_P(WholeVisit, FromTheMenuThroughALevelAndOutAgain) {
  const Controls& c = GetParam();
  Visit v;
  v.run(c.connect + "wait 200\n");
  ASSERT_EQ(v.w().scene_name(), "rm_menu");
  EXPECT_EQ(v.focused(), "") << "no ring until it is asked for";

  // The ring shows on the play button, and is drawn.
  v.run(c.down);
  EXPECT_EQ(v.focused(), "playButton");
  size_t rects = 0;
  for (const auto& d : v.canvas().calls()) rects += d.op == headless::DrawCall::Op::rect;
  EXPECT_GE(rects, 8u) << "the ring's two frames";

  // The settings: the sound box by the ring, the board by its keys.
  v.run(c.down);
  v.focus("settings", c.left);
  v.run(c.ok);
  EXPECT_TRUE(v.w().flags.overlay_open);
  v.focus("checkboxso", c.up);
  v.run(c.ok);
  EXPECT_FALSE(v.w().flags.sound_on);
  v.run(c.ok);
  EXPECT_TRUE(v.w().flags.sound_on);
  v.focus("prefsButton", c.down);
  v.run(c.ok + "wait 1\n");
  ASSERT_TRUE(v.exists("prefsBoard"));
  v.run(c.right);  // from 100 % the music goes no higher
  v.run(c.left);
  EXPECT_EQ(v.w().prefs.music_volume, 90);
  v.run(c.back);
  EXPECT_FALSE(v.exists("prefsBoard"));
  EXPECT_FALSE(v.w().ended()) << "the back key closes the board only";
  v.focus("closeButton", c.up);
  v.run(c.ok);
  EXPECT_FALSE(v.w().flags.overlay_open);

  // To the level map, a page on and back, and into level 1.
  v.focus("playButton", c.up);
  v.run(c.ok + "wait 10\n");
  ASSERT_EQ(v.w().scene_name(), "rm_LevelSelection");
  EXPECT_EQ(v.focused(), "levelgotoButton") << "on the highest level unlocked";
  const double page = v.w().view().left;
  v.run(c.next_page + "wait 60\n");
  EXPECT_GT(v.w().view().left, page);
  v.run(c.prev_page + "wait 60\n");
  EXPECT_EQ(v.w().view().left, page);
  v.focus("levelgotoButton", c.right);
  v.run(c.ok + "wait 10\n");
  ASSERT_EQ(v.w().scene_name(), "rm_level1");

  // Aim, finer, fire; pause, and back to the map from the pause menu and on to the menu.
  v.run("wait 2\n");
  const double before = v.arrow_angle();
  v.run(c.aim_left);
  const double turned = v.arrow_angle();
  EXPECT_GT(turned, before);
  v.run(c.fine_on + (c.name == std::string("pad") ? "pad up tap\n" : "key up tap\n") + c.fine_off);
  EXPECT_NEAR(v.arrow_angle(), turned + 0.1, 1e-9);
  v.run(c.ok + "wait 2\n");
  EXPECT_TRUE(v.exists("ball"));
  v.run(c.pause);
  ASSERT_TRUE(v.w().flags.level_frozen);
  v.run(c.down);
  v.focus("ButtonLevels", c.right);
  v.run(c.ok + "wait 10\n");
  ASSERT_EQ(v.w().scene_name(), "rm_LevelSelection");
  v.run(c.back + "wait 10\n");
  ASSERT_EQ(v.w().scene_name(), "rm_menu");

  // The back key ends the game on the menu.
  v.run(c.back);
  EXPECT_TRUE(v.w().ended());
}

INSTANTIATE_TEST_SUITE_P(Controls, WholeVisit, testing::Values(kPad, kKeys),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Pad, PulledOutInPlayPausesTheLevelAndLeavesNothingHeld) {
  Visit v;
  v.run("pad connect\nwait 2\ngoto rm_level1\nwait 5\npad lb press\nwait 1\n");
  EXPECT_TRUE(v.w().key_held(16));
  v.run("pad disconnect\nwait 2\n");
  EXPECT_TRUE(v.w().flags.level_frozen);
  EXPECT_FALSE(v.w().key_held(16));
}

TEST(Pad, ScriptFaultsAreToldByLine) {
  for (const char* bad : {"pad\n", "pad x press\n", "pad a hold\n", "pad stick 2 0\n", "pad stick 0\n",
                          "pad connect now\n"}) {
    std::istringstream in(std::string("wait 1\n") + bad);
    std::ostringstream err;
    EXPECT_FALSE(parse_script(in, scene_names(), err)) << bad;
    EXPECT_EQ(err.str().rfind("script:2: pad", 0), 0u) << err.str();
  }
}

}  // namespace
}  // namespace carom
