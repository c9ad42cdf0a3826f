// The credits and instructions boards: opened 5 frames after a release over a
// deactivated menu, closed by their close button.
#include <gtest/gtest.h>

#include "menu/menu_game.h"

namespace carom::menu_test {
namespace {

// One drawn text copied out of the canvas. The defaulted comparison covers the fields together, so
// a text in the right place but with the wrong font, colour or alignment still fails.
struct Text {
  std::string text, font;
  Colour colour;
  double x, y;
  Align align;
  bool operator==(const Text&) const = default;
};

std::vector<Text> drawn(Game& g) {
  std::vector<Text> out;
  for (const auto& t : g.texts()) out.push_back({t.text, t.font, t.colour, t.x, t.y, t.align});
  return out;
}

// The kind names two things: the menu button that is released and, once the board is open, the
// title standing on it. The close buttons of the two boards stand three units apart in x and in y,
// so each case carries its own spot.
struct BoardCase {
  const char* kind;
  Spot button;
  Spot close;
  std::vector<Text> texts;
};

std::vector<BoardCase> board_cases() {
  return {
      {"creditButton",
       kCredits,
       {760, 122},
       {{"Lead Programmer", "fnt_creditsBig", colours::red, 480, 240, Align::center},
        {"Orvan Teslik", "fnt_menu", colours::black, 480, 290, Align::center},
        {"Game Art/Design", "fnt_creditsBig", colours::red, 480, 360, Align::center},
        {"Orvan Teslik", "fnt_menu", colours::black, 480, 410, Align::center}}},
      {"instructButton",
       kInstructions,
       {757, 125},
       {{"*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.",
         "fnt_menu", colours::red, 220, 240, Align::left},
        {"#*TOUCH THE SCREEN AND MOVE YOUR FINGER AROUND #TO AIM THE ARROW.#*THEN REMOVE YOUR FINGER AWAY TO "
         "SHOOT THE # BALL IN THAT DIRECTION.",
         "fnt_menu", colours::black, 220, 280, Align::left}}},
  };
}

TEST(Boards, OpenOverTheDeactivatedMenuAndCloseAgain) {
  for (const BoardCase& c : board_cases()) {
    SCOPED_TRACE(c.kind);
    Game g;
    g.to_menu();
    g.step(3);
    // Taken before the board exists. Instances stand in creation order, so this count is also the
    // index of the first one the board adds.
    const size_t menu_size = g.world().instances().size();
    Instance* button = g.one(c.kind);
    g.press(c.button);
    EXPECT_DOUBLE_EQ(button->xscale(), 1.2);
    // Empties the list of started sounds, so the click counted below belongs to the release.
    g.played();
    g.release(c.button);
    EXPECT_DOUBLE_EQ(button->xscale(), 1);
    EXPECT_EQ(g.clicks(), 1);
    // The release has already run its own frame; four more must leave the board closed, and the
    // fifth opens it.
    g.step(4);
    EXPECT_TRUE(g.all("hoverBoard").empty());
    g.step();

    // Every instance of the menu is deactivated; the board's three are new.
    const auto& inst = g.world().instances();
    ASSERT_EQ(inst.size(), menu_size + 3);
    for (size_t i = 0; i < menu_size; ++i) EXPECT_FALSE(inst[i]->active()) << inst[i]->kind();
    const Instance& board = *inst[menu_size];
    const Instance& close = *inst[menu_size + 1];
    const Instance& title = *inst[menu_size + 2];
    EXPECT_EQ(board.kind(), "hoverBoard");
    EXPECT_EQ(board.x(), 480);
    EXPECT_EQ(board.y(), 320);
    EXPECT_EQ(board.depth, 1);
    EXPECT_EQ(close.kind(), "closeButton");
    EXPECT_EQ(close.x(), c.close.x);
    EXPECT_EQ(close.y(), c.close.y);
    EXPECT_EQ(close.depth, -1);
    EXPECT_EQ(title.kind(), c.kind);
    EXPECT_EQ(title.x(), 480);
    EXPECT_EQ(title.y(), 200);
    EXPECT_DOUBLE_EQ(title.xscale(), 0.7);
    EXPECT_DOUBLE_EQ(title.yscale(), 0.7);

    // Drawn once, by the title (no settings labels), and the menu stands still.
    g.step();
    EXPECT_EQ(drawn(g), c.texts);
    std::vector<double> ball_ys;
    for (Instance* b : g.all("menuball")) ball_ys.push_back(b->y());
    g.step(20);
    for (size_t i = 0; i < ball_ys.size(); ++i) EXPECT_EQ(g.all("menuball")[i]->y(), ball_ys[i]);
    EXPECT_TRUE(g.headless().audio().playing("snd_bgmusic"));

    // A release on the title only clicks.
    g.played();
    // The title shares its kind with the menu button, whose release sets timer 0 and opens a
    // board. Here the timer must stay at -1, and ten frames, twice the delay, must bring no second
    // board.
    g.press({480, 200});
    g.release({480, 200});
    EXPECT_EQ(g.clicks(), 1);
    EXPECT_DOUBLE_EQ(title.xscale(), 0.7);
    EXPECT_EQ(title.timer(0), -1);
    g.step(10);
    EXPECT_EQ(g.all("hoverBoard").size(), 1u);

    g.release(c.close);
    EXPECT_EQ(g.clicks(), 1);
    g.step();
    ASSERT_EQ(g.world().instances().size(), menu_size);
    for (const auto& p : g.world().instances()) EXPECT_TRUE(p->active()) << p->kind();
    EXPECT_DOUBLE_EQ(button->xscale(), 1);
    EXPECT_EQ(button->timer(0), -1);
    EXPECT_TRUE(g.texts().empty());
    g.step(3);
    bool moving = false;
    for (size_t i = 0; i < ball_ys.size(); ++i) moving = moving || g.all("menuball")[i]->y() != ball_ys[i];
    EXPECT_TRUE(moving);
  }
}

TEST(Boards, ASecondReleaseWithinTheDelayStartsItAgain) {
  Game g;
  g.to_menu();
  g.release(kCredits);
  g.step(3);
  // Counting the first release as frame 0, this one falls in frame 4. The first alone would open
  // the board in frame 5, but frame 8 still shows none and frame 9 does.
  g.release(kCredits);
  g.step(4);
  EXPECT_TRUE(g.all("hoverBoard").empty());
  g.step();  // the fifth frame after the later release
  EXPECT_EQ(g.all("hoverBoard").size(), 1u);
  EXPECT_EQ(g.all("creditButton").size(), 2u);
  g.step(10);
  EXPECT_EQ(g.all("hoverBoard").size(), 1u);
}

TEST(Boards, BothReleasedWithinFiveFramesOpenOneAfterTheOther) {
  Game g;
  g.to_menu();
  g.release(kCredits);
  g.step();
  g.release(kInstructions);  // two frames after the credits
  g.step(2);
  EXPECT_TRUE(g.all("hoverBoard").empty());
  g.step();
  ASSERT_EQ(g.all("hoverBoard").size(), 1u);
  EXPECT_EQ(g.all("creditButton").size(), 2u);
  Instance* instruct = g.all("instructButton").at(0);
  EXPECT_FALSE(instruct->active());
  // Set to 5 in frame 2, the timer is down to 3 by frame 4. In frame 5 the credits board opens and
  // puts the button away before the count drops again.
  EXPECT_EQ(instruct->timer(0), 3);
  g.step(40);
  EXPECT_EQ(instruct->timer(0), 3);  // stands still while the menu is put away
  EXPECT_EQ(g.all("instructButton").size(), 1u);

  g.release({760, 122});
  // The three frames left run on after the close: two pass with no board, the third opens the
  // instructions.
  g.step(2);
  EXPECT_TRUE(g.all("hoverBoard").empty());
  g.step();
  ASSERT_EQ(g.all("hoverBoard").size(), 1u);
  const auto titles = g.all("instructButton");
  ASSERT_EQ(titles.size(), 2u);
  // In creation order the second is the title, at 0.7 scale; the first is the menu's own button.
  EXPECT_DOUBLE_EQ(titles[1]->xscale(), 0.7);
  EXPECT_EQ(g.all("creditButton").size(), 1u);
  EXPECT_EQ(g.one("closeButton")->x(), 757);
}

TEST(Boards, InertWhileTheSettingsOverlayIsOpen) {
  Game g;
  g.to_menu();
  g.release(kSettings);
  g.played();
  for (Spot s : {kCredits, kInstructions}) {
    g.press(s);
    g.release(s);
  }
  EXPECT_EQ(g.clicks(), 0);
  // Both must ignore the press as well: if it were taken and only the release ignored, they would
  // be left at 1.2.
  EXPECT_DOUBLE_EQ(g.one("creditButton")->xscale(), 1);
  EXPECT_DOUBLE_EQ(g.one("instructButton")->xscale(), 1);
  g.step(10);
  EXPECT_TRUE(g.all("hoverBoard").empty());
}

}  // namespace
}  // namespace carom::menu_test
