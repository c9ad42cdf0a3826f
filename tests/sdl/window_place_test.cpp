// The window keeps its place, its size and full screen across starts under a
// window manager, comes up at its first place when the screen it stood on is
// gone, and F12 saves a screenshot in the player's pictures folder and says
// where. Skipped where the virtual display or the window manager is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

#include "images.h"
#include "run_binary.h"

namespace carom::test {
namespace {

namespace fs = std::filesystem;

bool have(const char* tool) { return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0; }

TEST(WindowPlace, SurvivesARestartUnderAWindowManager) {
  for (const char* tool : {"xvfb-run", "xdotool", "openbox", "xprop"}) {
    if (!have(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const fs::path out = test_output_dir() / ("window-place-" + std::to_string(getpid()));
  fs::remove_all(out);
  fs::create_directories(out);
  const std::string script = std::string(CAROM_TEST_FIXTURES) + "/sdl/window/place_session.sh";
  // A display number of this run's own to start the search from: test runs
  // of others on the machine look for free displays at the same moment.
  const std::string display = std::to_string(200 + getpid() % 700);
  const std::string log = output_of("xvfb-run -a -n " + display + " -s '-screen 0 1280x800x24' bash '" + script + "' '" +
                                    CAROM_BINARY + "' '" + out.string() + "' 2>&1");
  std::smatch first;
  ASSERT_TRUE(std::regex_search(log, first, std::regex("run 1 windowed: (X=\\d+ Y=\\d+ WIDTH=800 HEIGHT=560)"))) << log;
  // The second start stands where the first one was left, full screen, and
  // F11 gives the same place back.
  EXPECT_NE(log.find("run 2 starts full screen"), std::string::npos) << log;
  EXPECT_NE(log.find("run 2 windowed: " + first[1].str()), std::string::npos) << log;
  EXPECT_NE(log.find("run 3 opens at its first size"), std::string::npos) << log;
  for (int run = 1; run <= 3; ++run) {
    EXPECT_NE(log.find("run " + std::to_string(run) + " status 0"), std::string::npos) << log;
  }
  EXPECT_EQ(log.find("run 1: "), std::string::npos) << log;

  // The screenshot: where the game said, a picture of the full screen.
  const std::string told = slurp(out / "carom1.out");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(told, m, std::regex("screenshot saved to (\\S+\\.png)"))) << told;
  EXPECT_EQ(fs::path(m[1].str()).parent_path(), out / "home" / "Pictures");
  sdl::Image shot;
  std::string error;
  ASSERT_TRUE(sdl::read_png(m[1].str(), shot, error)) << error;
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 800);
  if (!::testing::Test::HasFailure()) fs::remove_all(out);
}

}  // namespace
}  // namespace carom::test
