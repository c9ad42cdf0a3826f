// The runner's `shot FILE`: the last frame as the window draws it, written
// with no window and no display at the port's size, and compared with the
// reference pictures in tests/sdl/reference/.
#include <gtest/gtest.h>

#include <filesystem>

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

// A scene, reached by a script, and its reference picture. Scenes from
// tests/sdl/scenes stand in for the game's own where `fixture` is set.
struct Shot {
  const char* name;
  bool fixture;
  const char* script;  // the shot is taken at its end
};

const Shot kShots[] = {
    {"logo_fixture", true, "wait 10\n"},
    // The home button of the first scene leads to the menu scene 6 frames after a release.
    {"menu_fixture", true, "wait 10\ntap 480 320\nwait 8\n"},
};

TEST(Shot, DrawsTheLastFrameAsTheReferencePicture) {
  for (const Shot& s : kShots) {
    const fs::path out = shot_file(s.name);
    const CaromRun r = run_carom(std::string("--headless --seed 1") + (s.fixture ? " --scene-dir '" + kScenes + "'" : ""),
                            std::string(s.script) + "shot " + out.string() + "\n");
    ASSERT_EQ(r.status, 0) << s.name << ": " << r.err;
    EXPECT_EQ(r.err, "") << s.name;
    EXPECT_TRUE(matches_reference(read(out), kTests + "/sdl/reference/shot_" + s.name + ".png")) << s.name;
  }
}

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
