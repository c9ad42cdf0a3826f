// Every data file the game reads at start-up: a fault in any of them is one
// clear line naming the file and the place, never a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "game/headless_game.h"
#include "runtime/sdl/art.h"
#include "support/run_carom.h"

namespace carom {
namespace {

namespace fs = std::filesystem;

struct Edit {
  const char* file;  // inside the asset folder
  const char* from;  // its first occurrence is replaced
  const char* to;
  const char* place;  // line:column of the fault
};

// Numbers beyond a double, at a known place in each kind of table.
const Edit kHugeNumbers[] = {
    {"scenes/rm_menu.json", "\"width\": 960", "\"width\": 1e309", nullptr},
    {"sprites/sprites.json", "\"width\": 64", "\"width\": -1e309", "3:12"},
    {"paths/path1.json", "[480, 320]", "[1e400, 320]", "1:31"},
    {"sounds/sounds.json", "{\"frames\": 150}", "{\"frames\": 1.5e309}", "2:26"},
    {"fonts/fonts.json", "\"size\": 20", "\"size\": 2e308", "2:56"},
    {"backdrops/backdrops.json", "[0, 0, 0]", "[1e999, 0, 0]", "2:25"},
};

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// A copy of the game's assets with one edit.
fs::path edited_assets(const test::TempDir& dir, const Edit& e) {
  const fs::path assets = dir.path() / "assets";
  fs::copy(CAROM_SOURCE_ASSETS, assets, fs::copy_options::recursive);
  std::string text = slurp(assets / e.file);
  const auto at = text.find(e.from);
  EXPECT_NE(at, std::string::npos) << e.file << " no longer holds " << e.from;
  if (at != std::string::npos) text.replace(at, std::string(e.from).size(), e.to);
  std::ofstream(assets / e.file, std::ios::binary) << text;
  return assets;
}

// What loading everything the window build reads says, or "" when it loads.
std::string load_fault(const fs::path& assets) {
  std::stringstream err;
  const auto data = GameData::load_or_say(assets.string(), "", "carom", err);
  if (!data) return err.str();
  try {
    sdl::ArtTables::load(assets.string());
  } catch (const AssetError& e) {
    return std::string("carom: ") + e.what() + "\n";
  }
  return "";
}

TEST(DataFiles, ANumberBeyondADoubleNamesTheFileAndThePlace) {
  for (const Edit& e : kHugeNumbers) {
    test::TempDir dir;
    const fs::path assets = edited_assets(dir, e);
    const std::string said = load_fault(assets);
    const std::string where = (assets / e.file).string() + ":" + (e.place ? e.place : "");
    EXPECT_EQ(said.rfind("carom: " + where, 0), 0u) << "wanted " << where << " in " << said;
    EXPECT_NE(said.find("number out of range"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  }
}

// A sound the game plays, gone from the sound table (or misspelt there), stops
// the start-up with its name instead of playing nothing without a word.
TEST(DataFiles, ASoundTheGamePlaysMustBeInTheSoundTable) {
  test::TempDir dir;
  const fs::path assets = edited_assets(dir, {"sounds/sounds.json", "\"snd_collect\"", "\"snd_colect\"", nullptr});
  const std::string said = load_fault(assets);
  EXPECT_EQ(said, "carom: " + (assets / "sounds").string() + ": no sound \"snd_collect\", which the game plays\n");
}

TEST(DataFiles, AFontTheGameWritesWithMustBeInTheFontTable) {
  test::TempDir dir;
  const fs::path assets = edited_assets(dir, {"fonts/fonts.json", "\"fnt_menu\"", "\"fnt_menus\"", nullptr});
  const std::string said = load_fault(assets);
  EXPECT_EQ(said, "carom: " + (assets / "fonts" / "fonts.json").string() +
                      ": no font \"fnt_menu\", which the game writes with\n");
}

TEST(DataFiles, ASpriteTheGameDrawsByNameMustBeInTheSpriteTables) {
  for (const char* name : {"spr_aim_dot", "spr_fx_ring"}) {
    test::TempDir dir;
    const std::string quoted = std::string("\"") + name + "\"";
    const std::string renamed = std::string("\"") + name + "_old\"";
    // Whichever table holds it.
    const fs::path assets = dir.path() / "assets";
    fs::copy(CAROM_SOURCE_ASSETS, assets, fs::copy_options::recursive);
    for (const auto& f : fs::directory_iterator(assets / "sprites")) {
      if (f.path().extension() != ".json") continue;
      std::string text = slurp(f.path());
      if (const auto at = text.find(quoted); at != std::string::npos) {
        text.replace(at, quoted.size(), renamed);
        std::ofstream(f.path(), std::ios::binary) << text;
      }
    }
    EXPECT_EQ(load_fault(assets),
              "carom: " + (assets / "sprites").string() + ": no sprite " + quoted + ", which the game draws\n");
  }
}

TEST(DataFiles, AHugeNumberInASceneFileEndsBothBuildsWithStatusOne) {
  test::TempDir dir;
  fs::create_directories(dir.path() / "scenes");
  std::ofstream(dir.path() / "scenes" / "rm_menu.json")
      << "{\"name\": \"rm_menu\",\n \"width\": 960, \"height\": 640,\n \"instances\": [{\"kind\": \"screencontrol\", "
         "\"x\": 1e309, \"y\": 0}]}";
  const std::string scene_dir = "--scene-dir '" + (dir.path() / "scenes").string() + "' --data-dir '" + dir.str() + "'";
  const std::string where = (dir.path() / "scenes" / "rm_menu.json").string() + ":3:47: number out of range";
  const auto headless = test::run_carom(scene_dir, "dump\n", dir);
  EXPECT_EQ(headless.status, 1) << headless.err;
  EXPECT_EQ(headless.err, "carom: " + where + ": 1e309\n");
  // The window build reads its data before it opens a window.
  const std::string cmd = "env -u DISPLAY '" + std::string(CAROM_BINARY) + "' " + scene_dir + " 2>'" +
                          (dir.path() / "window.err").string() + "' >/dev/null";
  const int raw = std::system(cmd.c_str());
  EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 1) << raw;
  EXPECT_EQ(slurp(dir.path() / "window.err"), "carom: " + where + ": 1e309\n");
}

}  // namespace
}  // namespace carom
