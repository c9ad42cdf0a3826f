// The real binary on a phone-sized display runs menu_tour.script: from
// start-up through the logo to the menu, through the settings (erasing the
// save file), the credits and the instructions, and out by the back key.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

std::vector<json> run_tour(const fs::path& data_dir) {
  const std::string cmd = std::string(CAROM_BINARY) +
                          " --headless --os android --display 1920x1080 --seed 7 --data-dir " + data_dir.string() +
                          " --script " + CAROM_TEST_FIXTURES + "/menu/menu_tour.script";
  std::vector<json> dumps;
  FILE* out = popen(cmd.c_str(), "r");
  if (!out) return dumps;
  std::string line;
  for (int c; (c = std::fgetc(out)) != EOF;) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    dumps.push_back(json::parse(line));
    line.clear();
  }
  EXPECT_EQ(pclose(out), 0);
  return dumps;
}

std::vector<std::string> texts(const json& d) {
  std::vector<std::string> out;
  for (const auto& t : d["texts"]) out.push_back(t["text"]);
  return out;
}

// Kinds of the active instances, and of the deactivated ones.
std::multiset<std::string> kinds(const json& d, bool active) {
  std::multiset<std::string> out;
  for (const auto& i : d["instances"]) {
    if (i["active"] == active) out.insert(i["kind"].get<std::string>());
  }
  return out;
}

std::vector<std::string> ops(const json& d) {
  std::vector<std::string> out;
  for (const auto& c : d["ads"]["calls"]) out.push_back(c["op"]);
  return out;
}

bool playing(const json& d, const std::string& sound) {
  for (const auto& s : d["sounds"]["playing"]) {
    if (s == sound) return true;
  }
  return false;
}

TEST(MenuTour, FromStartUpThroughTheLogoToTheMenuAndItsOverlays) {
  const carom::test::TempDir dir;
  std::ofstream(dir.path() / "Levels.ini") << "[Levels]\nLevel=4\n";
  const auto d = run_tour(dir.path());
  ASSERT_EQ(d.size(), 11u);

  // 1: the logo, fading in, its sound on, flashes still hidden, no banner in view.
  EXPECT_EQ(d[0]["scene"], "rm_logo");
  EXPECT_NEAR(d[0]["alpha"].get<double>(), 59 * 0.0083, 1e-9);  // the logo's 59th frame
  EXPECT_TRUE(playing(d[0], "snd_logo"));
  for (const auto& i : d[0]["instances"]) {
    if (i["kind"] == "logoflash") {
      EXPECT_FALSE(i["visible"].get<bool>());
    }
  }
  EXPECT_EQ(d[0]["ads"]["banner"]["x"], 1920);
  EXPECT_EQ(d[0]["ads"]["banner"]["y"], 1080);

  // 2, 3: the menu; the banner at the bottom centre, the music from its first frame, drawn opaque.
  EXPECT_EQ(d[1]["scene"], "rm_menu");
  EXPECT_EQ(d[1]["globals"]["gamelevel"], 4);
  EXPECT_EQ(kinds(d[1], true), (std::multiset<std::string>{"menuTitle", "playButton", "settings", "creditButton",
                                                            "instructButton", "menuball", "menuball", "menuball",
                                                            "menuball", "menuball", "menuball", "platform",
                                                            "platform", "ads"}));
  EXPECT_EQ(ops(d[1]), (std::vector<std::string>{"show_interstitial", "move_banner"}));
  EXPECT_EQ(d[1]["ads"]["banner"]["x"], 1920 / 2 - 160);
  EXPECT_EQ(d[1]["ads"]["banner"]["y"], 1080 - 50);
  EXPECT_FALSE(playing(d[1], "snd_logo"));
  EXPECT_EQ(d[2]["alpha"], 1.0);
  EXPECT_TRUE(playing(d[2], "snd_bgmusic"));

  // 4: the settings overlay.
  EXPECT_EQ(d[3]["globals"]["pause"], 1);
  for (const char* k : {"blackscreen", "pausemenu", "checkboxso", "checkboxsa", "closeButton"}) {
    EXPECT_EQ(kinds(d[3], true).count(k), 1u) << k;
  }
  EXPECT_EQ(texts(d[3]), (std::vector<std::string>{"Sound: ", "Reset Game: ", "More settings: "}));
  EXPECT_TRUE(d[3]["save"]["exists"].get<bool>());

  // 5: 20 frames after the reset checkbox: the file is gone, the notice shows.
  EXPECT_FALSE(d[4]["save"]["exists"].get<bool>());
  EXPECT_EQ(kinds(d[4], true).count("reset"), 1u);

  // 6: closed again; the closing release took the notice with it.
  EXPECT_EQ(d[5]["globals"]["pause"], 0);
  EXPECT_EQ(kinds(d[5], true), kinds(d[1], true));
  EXPECT_TRUE(texts(d[5]).empty());

  // 7-10: the credits board, closed, the instructions board, closed.
  for (int n : {6, 8}) {
    SCOPED_TRACE("board dump " + std::to_string(n + 1));
    const std::string title = n == 6 ? "creditButton" : "instructButton";
    EXPECT_EQ(kinds(d[n], false), kinds(d[1], true));
    EXPECT_EQ(kinds(d[n], true), (std::multiset<std::string>{"hoverBoard", "closeButton", title}));
    EXPECT_EQ(texts(d[n]).size(), n == 6 ? 4u : 2u);
    EXPECT_TRUE(playing(d[n], "snd_bgmusic"));
    EXPECT_EQ(kinds(d[n + 1], true), kinds(d[1], true));
    EXPECT_TRUE(kinds(d[n + 1], false).empty());
  }
  EXPECT_EQ(texts(d[6])[0], "Lead Programmer");
  EXPECT_EQ(texts(d[8])[0], "*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.");

  // 11: the back key ended the game; leaving the menu loaded the next interstitial.
  EXPECT_TRUE(d[10]["ended"].get<bool>());
  EXPECT_EQ(ops(d[10]), std::vector<std::string>{"load_interstitial"});
}

}  // namespace
