// The page scroller: slides of one page at 20 pixels a frame, the stops on
// the four pages (exact real numbers, half pixels of an odd view width and
// the negative offset of a very wide view included), and reversals.
#include <array>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include "levelselect/scroller.h"
#include "map_game.h"

namespace carom::map_test {
namespace {

using levelselect::Pages;

struct Width {
  const char* name;
  Display display;
  int view_width;
  double page0;  // page position 0
};

const Width kWidths[] = {
    {"V720", kView720, 720, 120},
    {"V853", kView853, 853, 53.5},
    {"V1100", kView1100, 1100, -70},
};

constexpr char kNone = 0, kRight = 'R', kLeft = 'L';
constexpr int kSlideFrames = 48;

// The level map, or the scroller alone, with the means to press its arrows.
class Scroller {
 public:
  // `last_played`: the level the player last entered, 0 for none.
  Scroller(const Width& width, const std::string& fixture, int last_played = 0) : g_(width.display, fixture) {
    g_.w().flags.last_played_level = last_played;
    g_.enter_map();
  }

  double left() { return g_.w().view().left; }
  double position(int page) { return Pages(g_.w()).position(page); }
  // The page at whose position the view stands, or -1.
  int page() {
    for (int k = 0; k < 4; ++k) {
      if (left() == position(k)) return k;
    }
    return -1;
  }
  Instance& mover() { return g_.only("move"); }
  bool at_rest() { return mover().hspeed() == 0; }
  std::array<int, 6> latches() {
    const Flags& f = g_.w().flags;
    return {f.right_stop1_off, f.right_stop2_off, f.right_stop3_off, f.left_stop2_off, f.left_stop1_off,
            f.left_stop0_off};
  }

  // One frame, with a release over an arrow first when asked.
  void frame(char press = kNone) {
    if (press == kRight) g_.release_over(g_.only("arrowright"));
    if (press == kLeft) g_.release_over(g_.only("arrowleft"));
    g_.step();
  }
  // Runs frames until the mover stops; false when it never does.
  bool settle(int limit = 4 * kSlideFrames + 10) {
    for (int i = 0; i < limit; ++i) {
      if (at_rest()) return true;
      frame();
    }
    return at_rest();
  }
  // From rest, slides by right presses to a page.
  void go_to_page(int k) {
    for (int i = 0; i < k && page() < k; ++i) {
      frame(kRight);
      ASSERT_TRUE(settle());
    }
    ASSERT_EQ(page(), k);
  }
  MapGame& game() { return g_; }

 private:
  MapGame g_;
};

void PrintTo(const Width& w, std::ostream* os) { *os << w.name; }

class PageScroller : public ::testing::TestWithParam<Width> {};

TEST_P(PageScroller, EntryStandsOnPageZeroWithEveryStopArmed) {
  Scroller s(GetParam(), "");
  ASSERT_EQ(s.game().w().view().width, GetParam().view_width);
  EXPECT_EQ(s.left(), GetParam().page0);
  EXPECT_EQ(s.position(1), GetParam().page0 + 960);
  EXPECT_EQ(s.position(3), GetParam().page0 + 2880);
  EXPECT_EQ(s.mover().x(), GetParam().page0);
  EXPECT_EQ(s.latches(), (std::array<int, 6>{0, 0, 0, 0, 0, 0}));
}

// The map opens at the page of the level last played, as if the player had
// slid there: the stops stand as such slides leave them, and the arrows go on
// from there a page at a time.
TEST_P(PageScroller, OpensAtThePageOfTheLevelLastPlayed) {
  struct Row {
    int level, page;
  };
  for (const Row r : {Row{0, 0}, Row{1, 0}, Row{15, 0}, Row{16, 1}, Row{30, 1}, Row{31, 2}, Row{46, 3}, Row{60, 3}}) {
    SCOPED_TRACE(::testing::Message() << "level " << r.level);
    Scroller slid(GetParam(), "");
    slid.go_to_page(r.page);
    Scroller s(GetParam(), "", r.level);
    EXPECT_EQ(s.page(), r.page);
    EXPECT_EQ(s.mover().x(), s.left());
    EXPECT_EQ(s.latches(), slid.latches());
    s.frame();
    Instance& right = s.game().only("arrowright");
    EXPECT_EQ(right.x() - s.left(), slid.game().only("arrowright").x() - slid.left())
        << "the arrows stand on the screen";
    Instance& home = s.game().only("homebutton");
    EXPECT_EQ(home.x() - s.left(), slid.game().only("homebutton").x() - slid.left()) << "and the home button";
    for (const char arrow : {kRight, kLeft}) {
      Scroller t(GetParam(), "", r.level);
      t.frame(arrow);
      ASSERT_TRUE(t.settle());
      const int ahead = arrow == kRight ? std::min(3, r.page + 1) : std::max(0, r.page - 1);
      EXPECT_EQ(t.page(), ahead) << arrow;
    }
  }
}

// Results of a press at rest, on the real map, reached by right presses.
TEST_P(PageScroller, PressAtRestSlidesOnePageOrNotAtAll) {
  struct Row {
    int page;
    char arrow;
    int end;  // == page: no movement at all
  };
  const Row rows[] = {
      {0, kRight, 1}, {0, kLeft, 0}, {1, kRight, 2}, {1, kLeft, 0},
      {2, kRight, 3}, {2, kLeft, 1}, {3, kRight, 3}, {3, kLeft, 2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "page " << r.page << " arrow " << r.arrow);
    Scroller s(GetParam(), "");
    s.go_to_page(r.page);
    const double start = s.left();
    const double step = r.end == r.page ? 0 : (r.end > r.page ? 20 : -20);
    // In frame k after the press the view shows the start plus 20 k.
    s.frame(r.arrow);
    EXPECT_EQ(s.left(), start);
    for (int k = 1; k <= kSlideFrames; ++k) {
      s.frame();
      ASSERT_EQ(s.left(), start + step * k) << "frame " << k;
    }
    EXPECT_TRUE(s.at_rest());
    EXPECT_EQ(s.page(), r.end);
    s.frame();
    EXPECT_EQ(s.page(), r.end);
  }
}

// A second press during a slide from page `start` (the first press in frame
// 0, the second in frame `frame`), on the real map.
TEST_P(PageScroller, PressDuringSlide) {
  struct Row {
    int start;
    char first, second;
    int frame;
    int end;
  };
  std::vector<Row> rows = {
      // A reversal in frame 1 from page 1 or 2 carries the view past that page.
      {1, kRight, kLeft, 1, 0},
      {1, kLeft, kRight, 1, 2},
      {2, kRight, kLeft, 1, 1},
      {2, kLeft, kRight, 1, 3},
      // ... and from page 0 or 3 returns there.
      {0, kRight, kLeft, 1, 0},
      {3, kLeft, kRight, 1, 3},
      // A reversal in frame 48 ends on page 1 or 2 when the view reaches it ...
      {0, kRight, kLeft, 48, 1},
      {1, kRight, kLeft, 48, 2},
      {3, kLeft, kRight, 48, 2},
      {2, kLeft, kRight, 48, 1},
      // ... and returns to the start when the view reaches page 0 or 3.
      {2, kRight, kLeft, 48, 2},
      {1, kLeft, kRight, 48, 1},
  };
  // Any other reversal returns to the start; the same arrow again changes nothing.
  const Row slides[] = {{0, kRight, 0, 0, 1}, {1, kRight, 0, 0, 2}, {2, kRight, 0, 0, 3},
                        {1, kLeft, 0, 0, 0},  {2, kLeft, 0, 0, 1},  {3, kLeft, 0, 0, 2}};
  for (const Row& sl : slides) {
    const char other = sl.first == kRight ? kLeft : kRight;
    for (int k : {2, 24, 47}) rows.push_back({sl.start, sl.first, other, k, sl.start});
    for (int k : {1, 2, 47, 48}) rows.push_back({sl.start, sl.first, sl.first, k, sl.end});
  }
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << "from page " << r.start << ": " << r.first << " then " << r.second
                                      << " in frame " << r.frame);
    Scroller s(GetParam(), "");
    s.go_to_page(r.start);
    s.frame(r.first);
    for (int k = 1; k < r.frame; ++k) s.frame();
    s.frame(r.second);
    ASSERT_TRUE(s.settle());
    EXPECT_EQ(s.page(), r.end);
  }
}

TEST_P(PageScroller, FollowersKeepTheirPlaceOnTheScreen) {
  Scroller s(GetParam(), "");
  std::map<std::string, double> offset;
  for (const char* kind : {"arrowleft", "arrowright", "homebutton"}) offset[kind] = s.game().only(kind).x() - s.left();
  s.go_to_page(2);
  for (int k = 0; k < 20; ++k) s.frame(k == 0 ? kLeft : kNone);  // mid-slide
  for (const auto& [kind, dx] : offset) EXPECT_EQ(s.game().only(kind).x(), s.left() + dx) << kind;
}

// Every timing of presses, explored state by state on the scroller alone: the
// view never leaves pages 0 … 3; at rest it stands on a page with one of the
// latch combinations below; and from every state at rest, whatever came
// before, a press gives the result of the table above and a second press in
// any frame of the slide ends as the rules say.
TEST_P(PageScroller, EveryTimingOfPresses) {
  const std::string fixture = "levelselect/scroller_scene";
  using Latches = std::array<int, 6>;
  const std::map<int, std::set<Latches>> allowed = {
      {0, {{0, 0, 0, 0, 0, 0}, {1, 1, 1, 0, 0, 1}, {1, 1, 1, 0, 1, 1}}},
      {1, {{1, 0, 0, 1, 1, 1}, {1, 1, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 0}}},
      {2, {{0, 1, 0, 1, 1, 1}, {1, 1, 0, 1, 1, 1}, {1, 1, 1, 1, 0, 0}}},
      {3, {{0, 0, 1, 1, 1, 1}, {0, 1, 1, 1, 1, 1}}},
  };
  using Key = std::tuple<double, double, Latches>;  // mover x, speed, latches
  auto replay = [&](const std::vector<char>& presses) {
    auto s = std::make_unique<Scroller>(GetParam(), fixture);
    for (char p : presses) s->frame(p);
    return s;
  };
  auto key = [](Scroller& s) { return Key{s.mover().x(), s.mover().hspeed(), s.latches()}; };

  // Breadth first over the states after each frame, with a press or none.
  std::map<Key, std::vector<char>> seen;
  std::deque<std::vector<char>> queue;
  {
    auto s = replay({});
    seen[key(*s)] = {};
    queue.push_back({});
  }
  std::vector<std::vector<char>> rests;
  while (!queue.empty()) {
    const std::vector<char> path = queue.front();
    queue.pop_front();
    {
      auto s = replay(path);
      ASSERT_GE(s->left(), s->position(0));
      ASSERT_LE(s->left(), s->position(3));
      if (s->at_rest()) {
        const int page = s->page();
        ASSERT_NE(page, -1) << "at rest at " << s->left();
        EXPECT_TRUE(allowed.at(page).count(s->latches())) << "page " << page << " latches " << ::testing::PrintToString(s->latches());
        rests.push_back(path);
      }
    }
    for (char p : {kNone, kRight, kLeft}) {
      std::vector<char> next = path;
      next.push_back(p);
      auto s = replay(next);
      if (seen.emplace(key(*s), next).second) queue.push_back(next);
    }
  }
  std::set<std::pair<int, Latches>> found;
  for (const auto& path : rests) {
    auto s = replay(path);
    found.insert({s->page(), s->latches()});
  }
  EXPECT_EQ(found.size(), 11u);

  // From every state at rest.
  for (const auto& path : rests) {
    int start = 0;
    {
      auto s = replay(path);
      start = s->page();
    }
    for (char first : {kRight, kLeft}) {
      const int dir = first == kRight ? 1 : -1;
      const int target = start + dir;
      std::vector<char> pressed = path;
      pressed.push_back(first);
      if (target < 0 || target > 3) {
        auto s = replay(pressed);
        for (int k = 0; k < 5; ++k) {
          ASSERT_EQ(s->page(), start);
          s->frame();
        }
        continue;
      }
      for (int k = 1; k <= kSlideFrames; ++k) {
        std::vector<char> presses = pressed;
        presses.resize(presses.size() + static_cast<size_t>(k - 1), kNone);
        for (char second : {kRight, kLeft}) {
          SCOPED_TRACE(::testing::Message() << "from page " << start << " after " << path.size() << " frames: "
                                            << first << " then " << second << " in frame " << k);
          std::vector<char> all = presses;
          all.push_back(second);
          auto s = replay(all);
          ASSERT_TRUE(s->settle());
          int end = target;
          if (second != first) {
            end = start;
            if (k == 1 && (start == 1 || start == 2)) end = start - dir;
            if (k == kSlideFrames && (target == 1 || target == 2)) end = target;
          }
          ASSERT_EQ(s->page(), end);
        }
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(ViewWidths, PageScroller, ::testing::ValuesIn(kWidths),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace carom::map_test
