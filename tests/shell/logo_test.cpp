// The logo screen's fade, flashes and sound, and the closing screen's text.
#include <gtest/gtest.h>

#include "menu/menu_game.h"

namespace carom::menu_test {
namespace {

// Steps until the logo scene has just been entered.
void to_logo(Game& g) {
  g.start();
  for (int i = 0; i < 10 && g.world().scene_name() != "rm_logo"; ++i) g.step();
  ASSERT_EQ(g.world().scene_name(), "rm_logo");
}

TEST(Logo, FadesInOver120FramesThenTheMenuIsOpaque) {
  Game g;
  to_logo(g);
  struct Case {
    int frame;  // of the logo scene, from 1
    double alpha;
  };
  int at = 0;
  for (const Case& c : {Case{1, 0.0083}, Case{100, 0.83}, Case{120, 0.996}}) {
    g.step(c.frame - at);
    at = c.frame;
    SCOPED_TRACE("logo frame " + std::to_string(c.frame));
    EXPECT_NEAR(g.world().frame_alpha(), c.alpha, 1e-9);
    if (c.frame < 120) {
      EXPECT_EQ(g.world().scene_name(), "rm_logo");
    }
  }
  // The last frame of the logo went to the menu, which is drawn opaque.
  EXPECT_EQ(g.world().scene_name(), "rm_menu");
  g.step();
  EXPECT_EQ(g.world().frame_alpha(), 1);
}

TEST(Logo, FlashesAppearAtFrame80HavingTurned160Degrees) {
  Game g;
  to_logo(g);
  const auto flashes = g.all("logoflash");
  ASSERT_FALSE(flashes.empty());
  std::vector<double> placed;
  for (Instance* f : flashes) {
    EXPECT_FALSE(f->visible);
    EXPECT_DOUBLE_EQ(f->xscale(), 0.5);
    EXPECT_DOUBLE_EQ(f->yscale(), 0.5);
    placed.push_back(f->angle());
  }
  g.step(79);
  for (Instance* f : flashes) EXPECT_FALSE(f->visible);
  g.step();
  for (size_t i = 0; i < flashes.size(); ++i) {
    EXPECT_TRUE(flashes[i]->visible);
    EXPECT_DOUBLE_EQ(flashes[i]->angle(), placed[i] + 160);
  }
}

TEST(Logo, PlaysItsSoundAtMusicPriorityAndStopsItOnLeaving) {
  Game g;
  to_logo(g);
  const auto played = g.played();
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].sound, "snd_logo");
  EXPECT_EQ(played[0].priority, 0);
  EXPECT_FALSE(played[0].loop);
  g.step(119);
  EXPECT_TRUE(g.headless().audio().playing("snd_logo"));  // longer than the scene
  g.step();
  ASSERT_EQ(g.world().scene_name(), "rm_menu");
  EXPECT_FALSE(g.headless().audio().playing("snd_logo"));
}

TEST(ClosingScreen, ThanksThePlayer) {
  Game g;
  g.to_menu();
  g.world().go_to("rm_allcomplete");
  g.step(2);
  ASSERT_EQ(g.world().scene_name(), "rm_allcomplete");
  ASSERT_EQ(g.texts().size(), 1u);
  const auto& t = g.texts()[0];
  EXPECT_EQ(t.text, "Thank you for playing our game.#Hope you had fun :)##More levels coming soon....");
  EXPECT_EQ(t.font, "fnt_creditsBig");
  EXPECT_EQ(t.colour, colours::teal);
  EXPECT_EQ(t.align, Align::center);
  EXPECT_EQ(t.x, 480);
  EXPECT_EQ(t.y, 220);
  g.step(600);
  EXPECT_EQ(g.world().scene_name(), "rm_allcomplete");
}

// After a moment the closing screen takes a tap or the back key back to the
// level map; a tap or Back at once, still on the way in, is not taken.
TEST(ClosingScreen, ATapOrBackAfterAMomentGoesToTheLevelMap) {
  struct Case {
    const char* what;
    void (*give)(Game&);
  };
  const Case cases[] = {
      {"tap", [](Game& g) { g.tap({300, 500}); }},
      {"back", [](Game& g) {
         g.back_press();
         g.world().push_key(false, kBackKey);
         g.step();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game g;
    g.to_menu();
    g.world().go_to("rm_allcomplete");
    g.step(2);
    ASSERT_EQ(g.world().scene_name(), "rm_allcomplete");
    c.give(g);
    g.step(3);
    EXPECT_EQ(g.world().scene_name(), "rm_allcomplete") << "too soon: a stray tap does not skip the screen";
    g.step(60);
    c.give(g);
    g.step(3);
    EXPECT_EQ(g.world().scene_name(), "rm_LevelSelection");
  }
}

}  // namespace
}  // namespace carom::menu_test
