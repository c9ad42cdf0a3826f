// The binary's window path where no window can be had: clear messages and
// exit codes instead of a crash.
#include <gtest/gtest.h>

#include "run_binary.h"
#include "support/test_world.h"

namespace carom::test {
namespace {

TEST(FrontEnd, WithoutADisplayTheWindowSaysSoAndExits) {
  // Whether SDL finds no driver at all or falls back on drawing in memory.
  for (const char* env : {"env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=x11", "env -u DISPLAY -u WAYLAND_DISPLAY"}) {
    const TempDir data;
    const CaromRun r = run_carom_at(CAROM_BINARY, "--data-dir '" + data.str() + "'", env);
    EXPECT_EQ(r.status, 1) << env;
    EXPECT_NE(r.err.find("carom: "), std::string::npos) << r.err;
  }
}

TEST(FrontEnd, ABadSceneFileStopsTheWindowBeforeItOpens) {
  const std::string dir = std::string(CAROM_TEST_FIXTURES) + "/sdl/fixtures/bad_scenes";
  const CaromRun r = run_carom_at(CAROM_BINARY, "--scene-dir '" + dir + "'", "env -u DISPLAY");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("rm_menu.json"), std::string::npos) << r.err;
}

TEST(FrontEnd, AScriptIsForTheHeadlessRunner) {
  const CaromRun r = run_carom_at(CAROM_BINARY, "--script /dev/null");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--headless"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace carom::test
