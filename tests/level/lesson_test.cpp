// Level 1's lesson through the runner: shown on the first visits until a shot
// is fired there, then never again, kept in a file beside the progress file.
#include <gtest/gtest.h>

#include "level/lesson.h"
#include "support/run_carom.h"

namespace carom {
namespace {

using nlohmann::json;
using test::run_carom;
using test::TempDir;
constexpr auto find = test::first_of;

std::vector<std::string> texts(const json& dump) {
  std::vector<std::string> out;
  for (const json& t : dump["texts"]) out.push_back(t["text"]);
  return out;
}
bool shows(const json& dump, const std::string& text) {
  const auto t = texts(dump);
  return std::find(t.begin(), t.end(), text) != t.end();
}

TEST(Lesson, ShowsUntilTheFirstShotInLevel1AndNeverAgain) {
  TempDir data;
  const std::string args = "--seed 1 --data-dir '" + data.str() + "'";
  // A visit without a shot, then the map, then level 1 again and a shot.
  auto r = run_carom(args, "wait 3\ngoto rm_level1\nwait 40\ndump\ngoto rm_level2\nwait 3\ndump\n", data);
  ASSERT_EQ(r.status, 0) << r.err;
  auto d = r.dumps();
  ASSERT_NE(find(d[0], "lessoncue"), nullptr);
  EXPECT_TRUE(shows(d[0], LessonCue::kText));
  EXPECT_FALSE(shows(d[0], LessonCue::kFineText)) << "no fine aim to tell of at a desk";
  EXPECT_EQ(find(d[1], "lessoncue"), nullptr) << "level 1 only";
  EXPECT_FALSE(shows(d[1], LessonCue::kText));

  r = run_carom(args, "wait 3\ngoto rm_level1\nwait 40\ndump\nrelease 100 100\nwait 3\ndump\nkey r tap\nwait 3\ndump\n", data);
  ASSERT_EQ(r.status, 0) << r.err;
  d = r.dumps();
  ASSERT_EQ(d.size(), 3u);
  EXPECT_NE(find(d[0], "lessoncue"), nullptr) << "no shot was fired on the first visit";
  EXPECT_EQ(find(d[1], "lessoncue"), nullptr) << "gone with the first shot";
  EXPECT_FALSE(shows(d[1], LessonCue::kText));
  EXPECT_NE(find(d[2], "arrow_ball"), nullptr) << "the level began again";
  EXPECT_EQ(find(d[2], "lessoncue"), nullptr) << "the lesson is over";
  EXPECT_EQ(d[2]["save"]["keys"].count("FirstShot"), 0u) << "the progress file keeps its own keys";
  EXPECT_NE(test::slurp(data.path() / LessonCue::kFile).find("FirstShot"), std::string::npos);

  // A new run on the same machine: never again.
  r = run_carom(args, "wait 3\ngoto rm_level1\nwait 40\ndump\n", data);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(find(r.dumps().at(0), "lessoncue"), nullptr);
}

TEST(Lesson, OnAPhoneItTellsOfFineAim) {
  TempDir data;
  const auto r = run_carom("--os ios --display 2532x1170 --seed 1 --data-dir '" + data.str() + "'",
                           "wait 3\ngoto rm_level1\nwait 40\ndump\n", data);
  ASSERT_EQ(r.status, 0) << r.err;
  const auto d = r.dumps();
  EXPECT_TRUE(shows(d.at(0), LessonCue::kText));
  EXPECT_TRUE(shows(d.at(0), LessonCue::kFineText));
}

// The fingertip drags along its arc, lifts and fades, and comes round again.
TEST(Lesson, TheFingertipDragsLetsGoAndComesRound) {
  LessonCue cue;
  cue.set_x(200);
  cue.set_y(320);
  std::vector<LessonCue::Tip> tips;
  for (int f = 0; f < 2 * LessonCue::kCycle; ++f) {
    tips.push_back(cue.tip());
    cue.advance();
  }
  double highest = 1e9, lowest = -1e9;
  for (const auto& t : tips) {
    if (t.alpha <= 0) continue;
    highest = std::min(highest, t.at.y);
    lowest = std::max(lowest, t.at.y);
  }
  EXPECT_GT(lowest - highest, 80) << "the tip sweeps across the aim";
  EXPECT_DOUBLE_EQ(tips[0].alpha, 0) << "it fades in";
  EXPECT_EQ(tips[10].at.x, tips[10 + LessonCue::kCycle].at.x) << "and comes round the same way";
  int lifting = 0;
  for (size_t i = 1; i < tips.size(); ++i) lifting += tips[i].scale > tips[i - 1].scale;
  EXPECT_GT(lifting, 10) << "it lifts off as it lets go";
}

}  // namespace
}  // namespace carom
