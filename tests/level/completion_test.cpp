// Winning a level: the completion sequence, the small stars, the unlocking of
// the next level and the three buttons of the level-complete board.
#include "level/completion.h"
#include "level/level_game.h"
#include "common/kinds.h"
#include "level/kinds.h"

namespace carom::testing {
namespace {

// A ball that touches the exit bar (816 … 840 at a 3:2 display) in the next frame.
Instance* ball_at_the_exit(LevelGame& g, double y = 320) { return g.w().create(kinds::ball, 800, y); }

// A place in scene pixels, used both for what a test expects and for what it finds.
struct Pos {
  double x, y;
};

// Copies the places out, in the order `all` gives the instances, so callers can compare them one
// by one with an expected list and go on stepping the level.
std::vector<Pos> positions(LevelGame& g, const std::string& kind) {
  std::vector<Pos> out;
  for (Instance* in : g.all(kind)) out.push_back({in->x(), in->y()});
  return out;
}

// A real shot from level 1's arrow, not a ball placed at the exit, so the star at (480, 320) is
// taken in flight and must show up on the board.
TEST(Completion, ReachingTheExitFreezesTheLevelAndShowsTheBoard) {
  LevelGame g;
  g.enter("rm_level1");
  g.release(900, 320);
  g.step();
  g.forget_sounds();
  // The ball starts at x 212 and touches the bar once x + 11 passes 816, about 85 moves of 7
  // pixels. The limit of 200 leaves room for that and turns a shot that never arrives into a
  // failed assertion, not an endless loop.
  int frames = 0;
  while (g.w().flags.level_frozen == 0 && frames++ < 200) g.step();
  ASSERT_EQ(g.w().flags.level_frozen, 1);
  EXPECT_EQ(g.started("snd_levelComplete"), 1);
  EXPECT_EQ(g.count(kinds::exitbar), 0);
  EXPECT_EQ(g.count(kinds::blackscreen), 1);
  // The button places matter beyond this test: the tests below press and release at these same
  // coordinates.
  const std::pair<const char*, Pos> board[] = {
      {"LevelCompleteMenu", {480, 320}}, {"ButtonLevels", {478, 425}}, {"restart", {381, 425}},
      {"ButtonNextLevel", {575, 425}},   {"BoardStarBig", {474, 279}},
  };
  for (const auto& [kind, at] : board) {
    ASSERT_EQ(g.count(kind), 1) << kind;
    EXPECT_DOUBLE_EQ(g.the(kind).x(), at.x) << kind;
    EXPECT_DOUBLE_EQ(g.the(kind).y(), at.y) << kind;
  }
  // The star on the line was taken on the way: it counts on this board.
  EXPECT_EQ(g.count(kinds::BoardStarSmall), 1);

  // The title, the record the first win makes, and the replay's button.
  const auto texts = g.board_texts();
  // Must stop the test on a wrong count, since the lines below index the texts. Their order is the
  // title, the record, then the replay's button.
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[1].text, "First try!");
  EXPECT_EQ(texts[2].text, "Watch");
  EXPECT_EQ(texts[0].text, "Level Complete");
  EXPECT_EQ(texts[0].font, "fnt_levelpass");
  EXPECT_EQ(texts[0].colour, colours::red);
  EXPECT_EQ(texts[0].align, Align::center);
  EXPECT_DOUBLE_EQ(texts[0].x, 478);
  EXPECT_DOUBLE_EQ(texts[0].y, 142);

  // The ball stops where it touched the exit and stays.
  Instance& ball = g.the("ball");
  // One frame passes before x is read, so the ten frames after it compare a ball already at rest.
  g.step();
  const double x = ball.x();
  g.step(10);
  EXPECT_DOUBLE_EQ(ball.x(), x);
  EXPECT_DOUBLE_EQ(ball.speed(), 0);
  EXPECT_EQ(g.started("snd_levelComplete"), 1) << "the sequence runs once";
}

struct StarCase {
  int c1, c2;  // as saved before the exit is reached
  std::vector<Pos> stars;
};

class SmallStars : public ::testing::TestWithParam<StarCase> {};

// The stars are saved after the level is entered and the flags in memory are left alone, so they
// can count only if reaching the exit reads the save again.
TEST_P(SmallStars, OnePerCollectibleTakenSingleOnTheLeft) {
  const StarCase& c = GetParam();
  LevelGame g;
  g.enter("rm_level12");
  g.save("Level121", c.c1);
  g.save("Level122", c.c2);
  ball_at_the_exit(g);
  g.step();
  ASSERT_EQ(g.w().flags.level_frozen, 1);
  const auto got = positions(g, "BoardStarSmall");
  ASSERT_EQ(got.size(), c.stars.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_DOUBLE_EQ(got[i].x, c.stars[i].x);
    EXPECT_DOUBLE_EQ(got[i].y, c.stars[i].y);
  }
}

// A lone star stands at x 382 whichever collectible it is for. A saved value other than 0 or 1
// shows no star at all, even when its partner is 1, as in {2, 1} and {1, 3}.
INSTANTIATE_TEST_SUITE_P(Completion, SmallStars,
                         ::testing::Values(StarCase{0, 0, {}}, StarCase{1, 0, {{382, 310}}},
                                           StarCase{0, 1, {{382, 310}}},
                                           StarCase{1, 1, {{382, 310}, {568, 310}}},
                                           StarCase{2, 1, {}}, StarCase{1, 3, {}}),
                         [](const auto& info) {
                           // Only letters, digits and underscores are allowed in these names, and
                           // each must be unique: {2, 1} becomes c1_2_c2_1.
                           return "c1_" + std::to_string(info.param.c1) + "_c2_" + std::to_string(info.param.c2);
                         });

TEST(Completion, LevelpassOutsideTheLevelsCreatesNothing) {
  LevelGame g;
  g.enter("rm_menu");
  // Set so that a missing star is due to the scene being no level, not to an empty flag.
  g.w().flags.collectible(1, 1) = 1;
  show_small_stars(g.w());
  EXPECT_EQ(g.count(kinds::BoardStarSmall), 0);
}

// The level won, the highest unlocked before it, the highest expected after it, and the value
// expected under "Level" in the save.
struct UnlockCase {
  int level, gamelevel, after;
  double saved;  // -1: nothing written
};

// Winning 5 with 5 unlocked gives 6; with 9 unlocked nothing changes or is written. Winning 7 with
// only 3 unlocked changes nothing either, so the two must be equal. Level 60 still counts on to
// 61.
TEST(Completion, OnlyTheHighestLevelUnlocksTheNext) {
  for (const UnlockCase& c : {UnlockCase{5, 5, 6, 6}, UnlockCase{5, 9, 9, -1}, UnlockCase{60, 60, 61, 61},
                              UnlockCase{7, 3, 3, -1}}) {
    SCOPED_TRACE(c.level);
    LevelGame g;
    g.w().flags.unlocked_level = c.gamelevel;
    g.enter("rm_level" + std::to_string(c.level));
    ball_at_the_exit(g);
    g.step();
    EXPECT_EQ(g.w().flags.completed_level, c.level);
    EXPECT_EQ(g.w().flags.unlocked_level, c.after);
    EXPECT_EQ(g.saved("Level"), c.saved);
    EXPECT_EQ(g.count(kinds::LevelCompleteMenu), 1) << "the board looks the same";
  }
}

TEST(Completion, StarTakenBeforeADeathCountsOnceTheExitReloadsTheFlags) {
  SceneFixture f;
  std::vector<Placed> s = level_frame();
  s.push_back({"collection1", 400, 320});
  s.push_back({"kill_brick", 600, 320});
  // Off the line of the shot, so it stays untaken and the board must show exactly one star.
  s.push_back({"collection2", 500, 200});
  f.write("rm_level3", s);
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  g.release(500, 320);
  g.step(60);  // taken, then dead on the brick
  ASSERT_EQ(g.count(kinds::arrow_ball), 1);
  g.step();
  ASSERT_EQ(g.count(kinds::collection1), 1) << "shows again: no reload yet";
  ball_at_the_exit(g, 480);
  g.step();
  EXPECT_EQ(g.count(kinds::BoardStarSmall), 1);
  EXPECT_EQ(g.count(kinds::collection1), 1);
  g.step();
  EXPECT_EQ(g.count(kinds::collection1), 0) << "removed at the next frame update";
}

TEST(Completion, StarTakenAfterTheBoardIsSavedButNotCounted) {
  SceneFixture f;
  std::vector<Placed> s = level_frame();
  s.push_back({"collection2", 790, 450});
  s.push_back({"kill_brick", 300, 450, "", 1, 1});
  f.write("rm_level3", s);
  LevelGame g({.scene_dir = f.dir()});
  g.enter("rm_level3");
  ball_at_the_exit(g);
  g.step();
  ASSERT_EQ(g.w().flags.level_frozen, 1);
  // The resting ball is reached by the star: drag the star onto it.
  g.the("collection2").set_y(320);
  g.step();
  EXPECT_EQ(g.count(kinds::collection2), 0);
  EXPECT_EQ(g.saved("Level32"), 1);
  // The small stars were made in the frame of the win, so a later save does not add one.
  EXPECT_EQ(g.count(kinds::BoardStarSmall), 0);
}

TEST(Completion, NextLevelButtonGoesOnSixFramesAfterItsRelease) {
  // Level 60 is the last: its button leads to the closing scene instead of a level 61.
  for (int level : {1, 60}) {
    SCOPED_TRACE(level);
    LevelGame g;
    g.w().flags.unlocked_level = level;
    g.enter("rm_level" + std::to_string(level));
    Instance* ball = ball_at_the_exit(g, 300);
    g.step(3);
    g.forget_sounds();
    g.press(575, 425);
    g.step();
    EXPECT_DOUBLE_EQ(g.the("ButtonNextLevel").xscale(), 1.2);
    g.release(575, 425);
    g.step();
    EXPECT_EQ(g.w().flags.level_frozen, 0);
    EXPECT_DOUBLE_EQ(g.the("ButtonNextLevel").xscale(), 1);
    EXPECT_EQ(g.started("snd_buttonclick"), 1);
    const double x = ball->x();
    // Four moves of 7 pixels. With the release's own frame that makes five; the sixth still shows
    // the old scene and the seventh the new one.
    g.step(4);
    EXPECT_DOUBLE_EQ(ball->x(), x + 28) << "the level runs on meanwhile";
    g.step();
    EXPECT_EQ(g.w().scene_name(), "rm_level" + std::to_string(level));
    g.step();
    EXPECT_EQ(g.w().scene_name(), level == 60 ? "rm_allcomplete" : "rm_level2");
    EXPECT_EQ(g.saved("Level"), level + 1);
  }
}

TEST(Completion, SecondReleaseOverTheLevelsButtonRestartsTheWait) {
  LevelGame g;
  g.enter("rm_level4");
  ball_at_the_exit(g, 300);
  g.step();
  g.release(478, 425);
  g.step(4);
  g.release(478, 425);
  // Counted from the first release, the scene would have changed in the third of these six frames.
  g.step(6);  // the frame of the release and five more
  EXPECT_EQ(g.w().scene_name(), "rm_level4");
  g.step();
  EXPECT_EQ(g.w().scene_name(), "rm_LevelSelection");
}

// Unlike the other two buttons this one has no wait: the single frame that handles the release
// also brings back the exit bar and the arrow.
TEST(Completion, RestartButtonPlaysTheLevelAgainAtTheEndOfTheFrame) {
  LevelGame g;
  g.enter("rm_level4");
  ball_at_the_exit(g, 300);
  g.step();
  g.release(381, 425);
  g.step();
  EXPECT_EQ(g.w().flags.level_frozen, 0);
  EXPECT_EQ(g.count(kinds::LevelCompleteMenu), 0);
  EXPECT_EQ(g.count(kinds::exitbar), 1);
  EXPECT_EQ(g.count(kinds::ball), 0);
  EXPECT_EQ(g.count(kinds::arrow_ball), 1);
}

}  // namespace
}  // namespace carom::testing
