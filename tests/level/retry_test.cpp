// The restart button beside the pause button, through the real binary: level
// 5's straight shot bounces between its bars for ever.
#include <gtest/gtest.h>

#include "support/run_carom.h"

namespace carom {
namespace {

using nlohmann::json;
using test::run_carom;
constexpr auto find = test::first_of;
using test::TempDir;

TEST(Retry, TheButtonShowsAfterFiveSecondsOfFlightAndRestartsAsThePauseMenusRestart) {
  TempDir data;
  // Launched in the frame after the release; the pause freezes 60 frames of
  // it, which do not count. The button stands at (236, 140).
  const std::string script =
      "wait 3\ngoto rm_level5\nwait 2\nrelease 900 380\nwait 100\ntap 180 140\nwait 60\ntap 480 236\n"
      "wait 190\ndump\ntap 236 140\ndump\nwait 10\ndump\ntap 236 140\ndump\n";
  const auto r = run_carom("--seed 1 --data-dir '" + data.str() + "'", script, data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  ASSERT_EQ(d.size(), 4u);
  const json* hidden = find(d[0], "retrybutton");
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ((*hidden)["x"], 236);
  EXPECT_EQ((*hidden)["visible"], false) << "not yet 5 seconds of flight";
  EXPECT_NE(find(d[1], "ball"), nullptr) << "a tap where it will stand does nothing yet";
  EXPECT_EQ((*find(d[2], "retrybutton"))["visible"], true);
  EXPECT_EQ(find(d[3], "ball"), nullptr) << "restarted";
  EXPECT_NE(find(d[3], "arrow_ball"), nullptr);
  EXPECT_EQ((*find(d[3], "retrybutton"))["visible"], false) << "hidden again in the new attempt";
  bool clicked = false;
  for (const json& s : d[3]["sounds"]["played"]) clicked |= s["sound"] == "snd_buttonclick";
  EXPECT_TRUE(clicked);
}

}  // namespace
}  // namespace carom
