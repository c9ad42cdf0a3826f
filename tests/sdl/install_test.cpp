// `cmake --install` puts a game that runs where it lands: the binary finds
// its assets beside it and the font among the system's, and the menu entry,
// icon and manual page are in their places.
#include <gtest/gtest.h>

#include <filesystem>

#include "run_binary.h"

namespace carom::test {
namespace {

namespace fs = std::filesystem;

TEST(Install, TheInstalledGameFindsItsAssetsAndHasAMenuEntry) {
  const fs::path build = fs::path(CAROM_BINARY).parent_path();
  const fs::path prefix = fs::temp_directory_path() / ("carom-install-" + std::to_string(getpid()));
  fs::remove_all(prefix);
  const std::string cmd = "cmake --install '" + build.string() + "' --prefix '" + prefix.string() + "' > /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(fs::exists(prefix / "share/applications/carom.desktop"));
  EXPECT_TRUE(fs::exists(prefix / "share/icons/hicolor/256x256/apps/carom.png"));
  EXPECT_TRUE(fs::exists(prefix / "share/man/man6/carom.6.gz"));
  EXPECT_TRUE(fs::exists(prefix / "share/doc/carom/copyright"));
  EXPECT_TRUE(fs::exists(prefix / "share/carom/assets/fonts/fonts.json"));
  EXPECT_FALSE(fs::exists(prefix / "share/carom/assets/fonts/DejaVuSans-Bold.ttf")) << "the system's font serves";
  EXPECT_FALSE(fs::exists(prefix / "share/carom/assets/art"));  // the art's sources stay behind

  // Run from the prefix, with the source tree out of reach.
  const fs::path moved = prefix.string() + "-moved";
  fs::remove_all(moved);
  fs::rename(prefix, moved);
  const fs::path shot = moved / "shot.png";
  const std::string run = "printf 'wait 5\\nshot " + shot.string() + "\\n' | '" + (moved / "games/carom").string() +
                          "' --headless --script - --data-dir '" + (moved / "data").string() + "' 2>&1";
  EXPECT_EQ(std::system(run.c_str()), 0);
  EXPECT_TRUE(fs::exists(shot));
  // It reads the installed assets, not the source tree's: without one it says which.
  fs::remove(moved / "share/carom/assets/sounds/sounds.json");
  const CaromRun broken = run_carom_at(moved / "games/carom", "--headless --frames 1");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.err.find((moved / "share/carom/assets/sounds/sounds.json").string()), std::string::npos) << broken.err;
  fs::remove_all(moved);
}

}  // namespace
}  // namespace carom::test
