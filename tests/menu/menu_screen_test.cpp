// The main menu: the bouncing balls, the music, the play button, the back key,
// and a menu that is never left blocked by a late settings overlay.
#include <gtest/gtest.h>

#include <map>

#include "menu/menu_game.h"
#include "menu/kinds.h"

namespace carom::menu_test {
namespace {

// The placed heights of the menu balls, in creation order.
std::vector<double> placed_ball_heights(World& w) {
  std::vector<double> out;
  for (const Placement& p : w.scene_data(w.scene_index()).instances) {
    if (p.kind->name == "menuball") out.push_back(p.y);
  }
  return out;
}

// How far each ball stands above its placed height, in creation order.
std::vector<double> ball_raises(Game& g) {
  const auto placed = placed_ball_heights(g.world());
  const auto balls = g.all("menuball");
  EXPECT_EQ(balls.size(), placed.size());
  std::vector<double> out;
  for (size_t i = 0; i < balls.size() && i < placed.size(); ++i) out.push_back(placed[i] - balls[i]->y());
  return out;
}

TEST(MenuBalls, StartAtStaggeredHeightsAboveTheirPlaces) {
  for (uint64_t seed : {1u, 2u, 3u, 17u, 123456u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Game g(seed);
    g.to_menu();
    const auto raises = ball_raises(g);
    ASSERT_EQ(raises.size(), 6u);
    for (size_t k = 0; k < 6; ++k) {
      // The k-th created ball is raised by its own creation and every later one's.
      const double times = static_cast<double>(6 - k);
      EXPECT_GE(raises[k], 20 * times) << "ball " << k + 1;
      EXPECT_LE(raises[k], 50 * times) << "ball " << k + 1;
    }
    for (Instance* b : g.all("menuball")) {
      EXPECT_DOUBLE_EQ(b->vspeed(), 1);
      EXPECT_DOUBLE_EQ(b->hspeed(), 0);
      EXPECT_DOUBLE_EQ(b->gravity(), 0.1);
    }
  }
}

TEST(MenuBalls, SameSeedSameHeightsAndEveryEntryRaisesThemAfresh) {
  Game a(42), b(42), c(43);
  a.to_menu();
  b.to_menu();
  c.to_menu();
  const auto first = ball_raises(a);
  EXPECT_EQ(first, ball_raises(b));
  EXPECT_NE(first, ball_raises(c));

  // Coming back re-creates the six at their places and raises them again,
  // from fresh numbers.
  a.step(50);
  a.world().go_to("rm_menu");
  a.step();
  ASSERT_EQ(a.world().scene_name(), "rm_menu");
  const auto again = ball_raises(a);
  ASSERT_EQ(again.size(), 6u);
  EXPECT_NE(again, first);
  for (size_t k = 0; k < 6; ++k) {
    EXPECT_GE(again[k], 20.0 * static_cast<double>(6 - k));
    EXPECT_LE(again[k], 50.0 * static_cast<double>(6 - k));
  }
}

TEST(MenuBalls, BounceOffThePlatformSquashedAndHangWhilePaused) {
  Game g(5);
  g.to_menu();
  const auto balls = g.all("menuball");
  std::map<Instance*, int> squashes;
  std::map<Instance*, double> xs;
  for (Instance* b : balls) xs[b] = b->x();
  for (int f = 0; f < 400; ++f) {
    g.step();
    for (Instance* b : balls) {
      EXPECT_EQ(b->x(), xs[b]);  // never sideways
      if (b->yscale() == 0.6) {
        ++squashes[b];
        // Thrown up by 6 to 7 in the frame of the contact.
        EXPECT_GE(-b->vspeed(), 6);
        EXPECT_LE(-b->vspeed(), 7);
        EXPECT_EQ(b->gravity(), 0);
        EXPECT_TRUE(g.world().overlaps_kind(*b, kinds::platform) || b->y() < b->yprevious());
      } else {
        EXPECT_EQ(b->yscale(), 1);
        EXPECT_EQ(b->gravity(), 0.1);
      }
    }
  }
  for (Instance* b : balls) EXPECT_GE(squashes[b], 2) << "every ball bounces again and again";

  // The overlay's flag holds them where they are, and they fall from rest after.
  g.world().flags.overlay_open = 1;
  g.step();
  std::map<Instance*, double> ys;
  for (Instance* b : balls) {
    EXPECT_EQ(b->vspeed(), 0);
    EXPECT_EQ(b->gravity(), 0);
    ys[b] = b->y();
  }
  g.step(30);
  for (Instance* b : balls) EXPECT_EQ(b->y(), ys[b]);
  g.world().flags.overlay_open = 0;
  g.step();
  for (Instance* b : balls) {
    if (b->yscale() == 1) {
      EXPECT_DOUBLE_EQ(b->vspeed(), 0.1);
    }
  }
}

TEST(MenuMusic, LoopsWhileSoundIsOnAndStartsAgainWhenItStops) {
  Game g;
  g.to_menu();
  g.played();
  g.step();
  auto p = g.played();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].sound, "snd_bgmusic");
  EXPECT_EQ(p[0].priority, 0);
  EXPECT_TRUE(p[0].loop);
  g.step(10);
  EXPECT_TRUE(g.played().empty());

  g.headless().audio().stop("snd_bgmusic");
  g.step();
  p = g.played();
  ASSERT_EQ(p.size(), 1u);
  EXPECT_EQ(p[0].sound, "snd_bgmusic");
}

TEST(MenuMusic, NoMusicWithSoundOff) {
  Game g;
  g.start();
  g.step(5);
  g.world().flags.sound_on = 0;
  g.to_menu();
  g.step(60);
  for (const auto& p : g.played()) EXPECT_NE(p.sound, "snd_bgmusic");
  g.world().flags.sound_on = 1;
  g.step();
  EXPECT_TRUE(g.headless().audio().playing("snd_bgmusic"));
}

TEST(PlayButton, ReloadsProgressAndOpensTheMapFiveFramesAfterTheRelease) {
  Game g;
  g.to_menu();
  g.write_save("[Levels]\nLevel=7\nLevel32=1\n");
  g.played();
  g.press(kPlay);
  EXPECT_DOUBLE_EQ(g.one("playButton")->xscale(), 1.2);
  g.release(kPlay);
  EXPECT_DOUBLE_EQ(g.one("playButton")->xscale(), 1);
  EXPECT_EQ(g.clicks(), 1);
  EXPECT_EQ(g.world().flags.unlocked_level, 7);
  EXPECT_EQ(g.world().flags.collectible(3, 2), 1);
  g.step(4);
  EXPECT_EQ(g.world().scene_name(), "rm_menu");
  g.step();
  EXPECT_EQ(g.world().scene_name(), "rm_LevelSelection");
}

TEST(PlayButton, IgnoresTheWholeReleaseWhileTheOverlayIsOpen) {
  Game g;
  g.to_menu();
  g.world().flags.overlay_open = 1;
  g.played();
  g.press(kPlay);
  g.release(kPlay);
  Instance* play = g.one("playButton");
  EXPECT_DOUBLE_EQ(play->xscale(), 1.2);  // stays enlarged
  EXPECT_EQ(play->timer(0), -1);
  EXPECT_EQ(g.clicks(), 0);
  g.step(20);
  EXPECT_EQ(g.world().scene_name(), "rm_menu");
  // Leaving it still shrinks it.
  g.world().push_pointer(PointerAction::move, kEmpty.x, kEmpty.y);
  g.step();
  EXPECT_DOUBLE_EQ(play->xscale(), 1);
}

TEST(BackKey, EndsTheGameOnTheMenuAlsoWithTheOverlayButNotWithABoard) {
  struct Case {
    const char* what;
    Spot open;  // released before the back key; kEmpty for none
    bool ends;
  };
  for (const Case& c : {Case{"menu", kEmpty, true}, Case{"settings overlay", kSettings, true},
                        Case{"credits board", kCredits, false}, Case{"instructions board", kInstructions, false}}) {
    SCOPED_TRACE(c.what);
    Game g;
    g.to_menu();
    g.release(c.open);
    g.step(5);
    g.back_press();
    EXPECT_EQ(g.world().ended(), c.ends);
  }
}

// An overlay opened in the frames between the play button's release and its
// scene change would go with the scene and leave `pause` at 1: the next visit
// to the menu would be blocked. The settings button ignores releases once the
// menu is on its way out.
TEST(MenuNeverBlocked, SettingsIgnoredWhileThePlayButtonIsLeaving) {
  for (int after = 1; after <= 5; ++after) {
    SCOPED_TRACE("settings released " + std::to_string(after) + " frames after play");
    Game g;
    g.to_menu();
    g.release(kPlay);
    g.step(after - 1);
    g.played();
    g.release(kSettings);
    EXPECT_EQ(g.world().flags.overlay_open, 0);
    EXPECT_EQ(g.clicks(), 0);
    EXPECT_TRUE(g.all("pausemenu").empty());
    g.step(5);
    ASSERT_EQ(g.world().scene_name(), "rm_LevelSelection");
    EXPECT_EQ(g.world().flags.overlay_open, 0);

    // Back on the menu, nothing is held.
    g.world().go_to("rm_menu");
    g.step();
    g.step(2);
    for (Instance* b : g.all("menuball")) EXPECT_NE(b->gravity(), 0);
    g.release(kPlay);
    EXPECT_EQ(g.one("playButton")->timer(0), 5);
  }
}

}  // namespace
}  // namespace carom::menu_test
