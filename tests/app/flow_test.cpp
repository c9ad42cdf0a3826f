// A whole visit through the real binary on a 16:9 phone, screen by screen,
// with the banner checked at every move.
#include <gtest/gtest.h>

#include "support/run_carom.h"

namespace carom {
namespace {

using nlohmann::json;

bool has_active(const json& dump, const std::string& kind) {
  for (const auto& in : dump["instances"]) {
    if (in["kind"] == kind && in["active"] == true) return true;
  }
  return false;
}

json place(double x, double y) { return json::array({x, y}); }

TEST(Flow, LogoMenuBoardsMapLevelPauseAndHome) {
  test::TempDir data;
  const std::string script = test::slurp(std::string(CAROM_TEST_FIXTURES) + "/app/scripts/whole_flow.script");
  const auto r = test::run_carom("--os android --display 1920x1080 --seed 5 --data-dir '" + data.str() + "'", script,
                                 data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 12u);
  const json bottom_centre = {{"x", 800.0}, {"y", 1030.0}, {"width", 320.0}, {"height", 50.0}};

  EXPECT_EQ(d[0]["scene"], "rm_logo");
  EXPECT_EQ(d[0]["ads"]["banner"]["x"], 1920) << "out of sight before the menu";
  EXPECT_EQ(d[1]["scene"], "rm_menu");
  EXPECT_EQ(d[2]["globals"]["pause"], 1);
  EXPECT_TRUE(has_active(d[2], "checkboxso"));
  EXPECT_EQ(d[3]["texts"][0]["text"], "Lead Programmer");
  EXPECT_FALSE(has_active(d[3], "playButton")) << "the menu is deactivated under a board";
  EXPECT_EQ(d[4]["texts"][0]["text"], "*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.");
  EXPECT_EQ(d[5]["scene"], "rm_LevelSelection");
  EXPECT_EQ(d[6]["view"]["left"], 3 * 960 + 53.5);
  EXPECT_EQ(d[7]["view"]["left"], 53.5);
  EXPECT_EQ(d[8]["scene"], "rm_level1");
  EXPECT_EQ(d[10]["globals"]["pause2"], 1);
  EXPECT_EQ(d[11]["scene"], "rm_menu");
  for (size_t i = 1; i <= 8; ++i) EXPECT_EQ(d[i]["ads"]["banner"], bottom_centre) << "dump " << i + 1;
  EXPECT_EQ(d[10]["ads"]["banner"], bottom_centre);

  // Every move of the banner during play sends it off the display.
  const auto& play_calls = d[9]["ads"]["calls"];
  ASSERT_EQ(play_calls.size(), 30u) << "one move a frame";
  for (const auto& c : play_calls) EXPECT_EQ(c["args"], place(1960, 1640));

  // The interstitial: loaded when the menu is left, shown from the second entry on.
  int loads = 0, shows = 0;
  for (const auto& dump : d) {
    for (const auto& c : dump["ads"]["calls"]) {
      loads += c["op"] == "load_interstitial";
      shows += c["op"] == "show_interstitial";
    }
  }
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(shows, 2) << "one show at each menu entry; only the second had one loaded";
}

}  // namespace
}  // namespace carom
