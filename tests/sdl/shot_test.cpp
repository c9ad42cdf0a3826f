// The runner's `shot FILE`: the last frame as the window draws it, written
// with no window and no display at the port's size, and compared with the
// reference pictures in tests/sdl/reference/.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "images.h"
#include "run_binary.h"

namespace carom::test {
namespace {

namespace fs = std::filesystem;

const std::string kTests = CAROM_TEST_FIXTURES;
const std::string kScenes = kTests + "/sdl/scenes";

fs::path shot_file(const std::string& name) { return test_output_dir() / ("shot-" + name + ".png"); }

sdl::Image read(const fs::path& file) {
  sdl::Image im;
  std::string error;
  EXPECT_TRUE(sdl::read_png(file.string(), im, error)) << error;
  return im;
}

// Where the first instance of a kind stands in a scene file, as "X Y".
std::optional<std::string> placed(const fs::path& scene_file, const std::string& kind) {
  if (!fs::exists(scene_file)) return std::nullopt;
  const auto j = nlohmann::json::parse(slurp(scene_file));
  for (const auto& in : j["instances"]) {
    if (in["kind"] == kind) {
      std::ostringstream xy;
      xy << in["x"].get<double>() << " " << in["y"].get<double>();
      return xy.str();
    }
  }
  return std::nullopt;
}

// A screen, reached by a script, and its reference picture
// tests/sdl/reference/shot_NAME.png. The stand-in scenes of tests/sdl/scenes
// serve where `fixture` is set. A row waits until `scene` holds a `needs`;
// in the script, {KIND} stands for where `scene` places that kind.
struct Shot {
  const char* name;
  bool fixture;
  const char* scene;
  const char* needs;
  const char* script;  // the shot is taken at its end
};

const Shot kShots[] = {
    // Shots wait for the fade into a new scene (16 frames) to be over.
    {"logo_fixture", true, "rm_logo", "homebutton", "wait 20\n"},
    // The home button leads to the menu scene 6 frames after a release.
    {"menu_fixture", true, "rm_logo", "homebutton", "wait 10\ntap {homebutton}\nwait 24\n"},
    // The game's own screens, once their scenes are built.
    {"menu", false, "rm_menu", "menuTitle", "wait 150\n"},
    {"map", false, "rm_LevelSelection", "levelgotoButton", "wait 3\ngoto rm_LevelSelection\nwait 20\n"},
    // Two pages on: the third page dot is filled, the locked tiles show their numbers.
    {"map_page_dots", false, "rm_LevelSelection", "levelgotoButton",
     "wait 3\ngoto rm_LevelSelection\nwait 10\nkey right tap\nwait 48\nkey right tap\nwait 48\n"},
    // The records board, opened by the trophy at the view's top right.
    {"records_board", false, "rm_LevelSelection", "levelgotoButton",
     "wait 3\ngoto rm_LevelSelection\nwait 20\ntap 796 124\nwait 10\n"},
    {"level_paused", false, "rm_level1", "pausebutton", "wait 3\ngoto rm_level1\nwait 30\ntap {pausebutton}\nwait 5\n"},
    {"level_complete", false, "rm_level1", "exitbar",
     "wait 3\ngoto rm_level1\nwait 30\nmove {exitbar}\nwait 2\ntap {exitbar}\nwait 240\n"},
    // The effects: the aim line from the arrow; the ball's trail bent by a
    // bounce off the top bar, with the bounce's flash; the burst where the
    // ball died, over the level started again; the board's big star landed
    // with its glint and the small one popping in.
    {"aim_line", false, "rm_level1", "arrow_ball", "wait 3\ngoto rm_level1\nwait 30\nmove 500 200\nwait 2\n"},
    // Aimed at the left bar from close by: the line stops at the bar.
    {"aim_line_at_a_bar", false, "rm_level1", "arrow_ball", "wait 3\ngoto rm_level1\nwait 30\nmove 150 250\nwait 2\n"},
    {"trail", false, "rm_level1", "arrow_ball", "wait 3\ngoto rm_level1\nwait 30\nmove 300 140\nwait 1\ntap 300 140\nwait 40\n"},
    {"burst", false, "rm_level2", "kill_brick", "wait 3\ngoto rm_level2\nwait 30\nmove 700 430\nwait 1\ntap 700 430\nwait 41\n"},
    {"board_stars", false, "rm_level1", "exitbar",
     "wait 3\ngoto rm_level1\nwait 30\nmove 700 320\nwait 1\ntap 700 320\nwait 112\n"},
};

void PrintTo(const Shot& s, std::ostream* os) { *os << s.name; }

class ShotOf : public ::testing::TestWithParam<Shot> {};

TEST_P(ShotOf, LooksAsItsReferencePicture) {
  const Shot& s = GetParam();
  const fs::path scene_file = fs::path(s.fixture ? kScenes : std::string(CAROM_SOURCE_ASSETS) + "/scenes") /
                              (std::string(s.scene) + ".json");
  if (!placed(scene_file, s.needs)) GTEST_SKIP() << "no " << s.needs << " in " << s.scene << " yet";
  std::string script = s.script;
  for (size_t open = script.find('{'); open != std::string::npos; open = script.find('{')) {
    const size_t close = script.find('}', open);
    const auto at = placed(scene_file, script.substr(open + 1, close - open - 1));
    ASSERT_TRUE(at) << "no " << script.substr(open + 1, close - open - 1) << " in " << s.scene;
    script.replace(open, close - open + 1, *at);
  }
  const fs::path out = shot_file(s.name);
  const CaromRun r = run_carom(std::string("--headless --seed 1") + (s.fixture ? " --scene-dir '" + kScenes + "'" : ""),
                               script + "shot " + out.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // A new screen's picture is made with CAROM_UPDATE_REFERENCES=1, looked at, and committed.
  EXPECT_TRUE(matches_reference(read(out), kTests + "/sdl/reference/shot_" + s.name + ".png"));
}

INSTANTIATE_TEST_SUITE_P(Game, ShotOf, ::testing::ValuesIn(kShots),
                         [](const ::testing::TestParamInfo<Shot>& i) { return std::string(i.param.name); });

TEST(Shot, IsTakenAtThePortsSize) {
  const fs::path out = shot_file("phone");
  const CaromRun r = run_carom("--headless --os android --display 1280x720 --scene-dir '" + kScenes + "'",
                          "wait 10\nshot " + out.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const sdl::Image im = read(out);
  EXPECT_EQ(im.width, 1280);
  EXPECT_EQ(im.height, 720);
  // The home button at the scene's centre stands at the display's centre.
  const Rgb centre = rgb_at(im, 640, 360);
  EXPECT_GT(centre.b, 150);
}

TEST(Shot, BeforeTheFirstFrameShowsTheBareFirstScene) {
  const fs::path out = shot_file("first");
  const CaromRun r = run_carom("--headless", "shot " + out.string() + "\n");
  ASSERT_EQ(r.status, 0) << r.err;
  const sdl::Image im = read(out);
  EXPECT_EQ(im.width, 960);  // rm_start is shown whole
  EXPECT_EQ(im.height, 640);
}

TEST(Shot, AFileThatCannotBeWrittenFailsTheRun) {
  const CaromRun r = run_carom("--headless", "wait 1\nshot /no/such/folder/x.png\ndump\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err.rfind("script:2: cannot write /no/such/folder/x.png", 0), 0u) << r.err;
  EXPECT_EQ(r.out, "");  // the run stops at the failing shot
}

}  // namespace
}  // namespace carom::test
