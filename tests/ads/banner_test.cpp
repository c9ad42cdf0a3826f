// Where the banner advert stands on a phone build with adverts: out of sight
// from start-up, at the bottom centre on the level map from the creation of
// its right arrow on, and in the level scenes off the display or at the
// bottom centre as the level's pause button asks.
#include "ads/placement.h"
#include "levelselect/map_game.h"

namespace carom::map_test {
namespace {

struct Place {
  double x, y;
  bool operator==(const Place&) const = default;
};
void PrintTo(const Place& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

Place banner(MapGame& g) { return {g.game().ads()->banner_x(), g.game().ads()->banner_y()}; }

TEST(Banner, OutOfSightBeforeTheMenuThenAtTheBottomCentreOfTheMap) {
  MapGame g({OsFamily::Android, 1920, 1080});
  headless::SimulatedAds& ads = *g.game().ads();
  // Added at start-up with its corner on the display's bottom-right corner.
  EXPECT_EQ(banner(g), (Place{1920, 1080}));
  g.step(30);
  EXPECT_EQ(banner(g), (Place{1920, 1080}));
  ads.take_calls();

  g.enter_map();
  const auto calls = ads.take_calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].op, "move_banner");
  EXPECT_EQ(banner(g), (Place{1920 / 2 - 320 / 2, 1080 - 50}));

  // Nothing moves it while the map slides.
  g.release_over(g.only("arrowright"));
  g.step(60);
  EXPECT_TRUE(ads.take_calls().empty());
  EXPECT_EQ(banner(g), (Place{800, 1030}));
}

// The two places the level scenes' pause button chooses between, frame by
// frame: off the display while the level is played, at the bottom centre
// while it is paused or completed.
TEST(Banner, PlacesInALevelScene) {
  struct Row {
    int display_width, display_height;
    Place bottom_centre, off_screen;
  };
  const Row rows[] = {
      {1920, 1080, {800, 1030}, {1960, 1640}},
      {2200, 960, {940, 910}, {1960, 1640}},
      {720, 480, {200, 430}, {1960, 1640}},
      {2800, 1752, {1240, 1702}, {3800, 2752}},  // a big tablet: past its own edges
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.display_width << "x" << r.display_height);
    MapGame g({OsFamily::Android, r.display_width, r.display_height});
    g.w().go_to("rm_level1");
    g.step();
    ads::banner_off_screen(g.w());
    EXPECT_EQ(banner(g), r.off_screen);
    EXPECT_TRUE(banner(g).x >= r.display_width || banner(g).y >= r.display_height);
    ads::banner_bottom_centre(g.w());
    EXPECT_EQ(banner(g), r.bottom_centre);
  }
}

// Builds without the service: the same calls do nothing.
TEST(Banner, DesktopBuildsHaveNoService) {
  MapGame g({OsFamily::Linux, 1920, 1080});
  EXPECT_EQ(g.game().ads(), nullptr);
  EXPECT_FALSE(ads::has_adverts(g.w()));
  g.enter_map();
  ads::banner_off_screen(g.w());
  ads::banner_bottom_centre(g.w());
  EXPECT_EQ(g.w().ads().banner_width(), 0);
}

}  // namespace
}  // namespace carom::map_test
