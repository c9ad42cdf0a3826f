/*
 * Draws the star total and first-try marks over the level map, and runs the records table with its
 * replay links. add_map_records places the drawer and the trophy button, and the button creates
 * the table at the view's centre. Drawer and table each read the saved records once, at creation,
 * so later changes show only in a new instance. The table's drawing and its hit test share the row
 * and column constants and first_level, so a release finds the row that was drawn there.
 */
#include "levelselect/records_board.h"

#include <cmath>
#include <cstdio>
#include <iterator>

#include "common/texts.h"
#include "levelselect/kinds.h"
#include "levelselect/level_map.h"
#include "progress/progress.h"
#include "shell/scenes.h"

namespace carom::levelselect {

namespace {

constexpr const char* kFont = "fnt_menu";
constexpr Colour kGold{214, 150, 0};

// The star total, left of the trophy button at the view's top right.
constexpr double kTrophyFromRight = 44, kTrophyDown = 44;
constexpr double kTotalFromRight = 116, kTotalDown = 34;
constexpr double kStarBeforeTotal = 46;  // the small star's centre, left of the total's centre
constexpr double kStarScale = 0.5;
constexpr double kTotalHalfWidth = 39;
// "1st" over a tile's top right corner.
constexpr double kMarkDx = 33, kMarkDy = -36;

// The board: its title, the columns' heads and the rows, from its centre.
constexpr double kTitleDy = -196, kHeadDy = -160, kFirstRowDy = -134, kRowGap = 22;
// Column middles from the board's centre, in the same order as kHeads and the cells in on_draw;
// the last belongs to "Watch", whose empty head is skipped.
constexpr double kColumns[] = {-255, -187, -122, -52, 22, 100, 178, 248};
constexpr const char* kHeads[] = {"Level", "Wins", "Tries", "Fewest", "Flight", "1st try", "2 stars", ""};
constexpr int kWatchColumn = 7;
constexpr double kWatchHalfWidth = 40;
constexpr double kHeadReach = 34;  // the outer columns' heads, outward from their middles

// Counts 60 frames to the second and keeps one decimal: 90 frames give "1.5s".
std::string flight_text(int frames) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%.1fs", frames / 60.0);
  return buf;
}

}  // namespace

void MapRecords::on_create(World& w) {
  stars_ = records::stars_taken(w);
  const records::Table t = records::load(w.ini());
  // Indexed by level number, so entry 0 stays unused.
  for (int n = 1; n <= kLevels; ++n) first_try_[static_cast<size_t>(n)] = t[static_cast<size_t>(n)].first_try;
}

void MapRecords::on_draw(World& w) {
  const View& v = w.view();
  const double right = v.left + v.width;
  const double cx = right - kTotalFromRight;
  // Without the sprite only the star is left out; the total is still drawn.
  if (const Sprite* star = w.assets().sprite("spr_BoardStarSmall")) {
    w.draw_sprite(*star, 0, {cx - kStarBeforeTotal, v.top + kTotalDown + 10}, kStarScale, kStarScale, 0, 1);
  }
  // Between the small star and the trophy.
  w.draw_text("fnt_small", std::to_string(stars_) + "/" + std::to_string(2 * kLevels), cx, v.top + kTotalDown,
              colours::black, Align::center,
              {cx - kTotalHalfWidth, v.top + kTotalDown, cx + kTotalHalfWidth, v.top + kTotalDown + 32});
  w.each(kinds::levelgotoButton, [&](Instance& tile) {
    const auto n = level_of(tile);
    // A tile without a level gets no mark; a level found must lie within the array, as it is the
    // index.
    if (n && first_try_[static_cast<size_t>(*n)])
      w.draw_text(kFont, tr(w, "1st"), tile.x() + kMarkDx, tile.y() + kMarkDy, kGold, Align::center);
  });
}

void RecordsButton::on_create(World& w) {
  set_scale(rest_scale());
  follower_.take(w, *this, kinds::move);
}

void RecordsButton::on_update(World& w) { follower_.follow(w, *this); }

void RecordsButton::fire(World& w) {
  // The board's existence is the open state, so no flag can disagree with it.
  if (w.exists(kinds::recordsBoard)) {
    w.destroy_all(kinds::recordsBoard);
    return;
  }
  w.create(kinds::recordsBoard, w.view().left + w.view().width / 2.0, w.view().top + w.view().height / 2.0);
}

void RecordsBoard::on_create(World& w) {
  follower_.take(w, *this, kinds::move);
  opened_ = w.frame();
  read(w);
}

void RecordsBoard::read(World& w) {
  table_ = records::load(w.ini());
  for (int n = 1; n <= kLevels; ++n) {
    // Only looks for the file; its content is loaded on a release over "Watch".
    replays_[static_cast<size_t>(n)] = w.ini().find(records::replay_file(n, false)) == IniStore::Found::file;
  }
}

// Page 2 starts at 2 * 15 + 1 = 31. Worked out afresh on each call, so the rows change while the
// map slides.
int RecordsBoard::first_level(const World& w) const { return PageDots::page_in_view(w) * kRows + 1; }

int RecordsBoard::row_at(double py) const {
  const double top = y() + kFirstRowDy;
  // floor, not a bare cast: 10 above the first row is -0.45, which a cast would turn into row 0. A
  // point 50 below the top gives 2.27, row 2.
  const int row = static_cast<int>(std::floor((py - top) / kRowGap));
  return row >= 0 && row < kRows ? row : -1;
}

void RecordsBoard::on_update(World& w) {
  follower_.follow(w, *this);
  // A release off the board closes it (not the one of the frame it opened in).
  if (w.pointer_released() && w.frame() > opened_ && !shape().contains(w.pointer())) w.destroy(*this);
}

void RecordsBoard::on_release(World& w) {
  const Vec2 p = w.pointer();
  const int row = row_at(p.y);
  if (row < 0 || std::abs(p.x - (x() + kColumns[kWatchColumn])) > kWatchHalfWidth) return;
  const int level = first_level(w) + row;
  // The range test comes first, as it guards the index.
  if (level > kLevels || !replays_[static_cast<size_t>(level)]) return;
  const auto replay = records::load_replay(w.ini(), level, false);
  // A replay that fails to load leaves the board open, without a click or a scene change.
  if (!replay) return;
  click(w);
  records::watch(w, *replay);
  w.go_to(level_scene(level));
}

void RecordsBoard::on_draw(World& w) {
  w.draw_self(*this);
  w.draw_text("fnt_small", tr(w, "Records"), x(), y() + kTitleDy, colours::red, Align::center);
  // Each head within its column: half-way to the columns beside it.
  constexpr int kCount = static_cast<int>(std::size(kColumns));
  // Neighbouring boxes meet but don't overlap: "Wins" runs from (-255 - 187) / 2 = -221 to (-187 -
  // 122) / 2 = -154.5.
  auto column = [&](int c, double top, double bottom) {
    const double l = c > 0 ? (kColumns[c - 1] + kColumns[c]) / 2 : kColumns[c] - kHeadReach;
    const double r = c + 1 < kCount ? (kColumns[c] + kColumns[c + 1]) / 2 : kColumns[c] + kHeadReach;
    return TextBox{x() + l, top, x() + r, bottom};
  };
  for (int c = 0; c < kCount; ++c) {
    if (!*kHeads[c]) continue;
    w.draw_text(kFont, tr(w, kHeads[c]), x() + kColumns[c], y() + kHeadDy, colours::grey, Align::center,
                column(c, y() + kHeadDy, y() + kFirstRowDy));
  }
  const int first = first_level(w);
  for (int row = 0; row < kRows && first + row <= kLevels; ++row) {
    const int n = first + row;
    const records::LevelRecord& r = table_[static_cast<size_t>(n)];
    const double ry = y() + kFirstRowDy + row * kRowGap;
    // Fewest and flight need a win, tries do not: four tries without a win show "-", "4", "-",
    // "-".
    const bool won = r.wins > 0;
    const std::string cells[] = {std::to_string(n),
                                 won ? std::to_string(r.wins) : "-",
                                 r.tries > 0 ? std::to_string(r.tries) : "-",
                                 won ? std::to_string(r.fewest) : "-",
                                 won ? flight_text(r.flight) : "-",
                                 r.first_try ? tr(w, "yes") : "",
                                 r.both_stars ? tr(w, "yes") : ""};
    // Each cell in its column and row.
    for (int c = 0; c < 7; ++c) {
      w.draw_text(kFont, cells[c], x() + kColumns[c], ry, colours::black, Align::center, column(c, ry, ry + kRowGap + 2));
    }
    if (replays_[static_cast<size_t>(n)]) {
      // The box matches the area on_release accepts, 40 either side and one row high.
      w.draw_text(kFont, tr(w, "Watch"), x() + kColumns[kWatchColumn], ry, colours::teal, Align::center,
                  {x() + kColumns[kWatchColumn] - kWatchHalfWidth, ry, x() + kColumns[kWatchColumn] + kWatchHalfWidth,
                   ry + kRowGap});
    }
  }
}

void add_map_records(World& w) {
  const View& v = w.view();
  // Its own position is unused: it draws from the view and the tiles.
  w.create(kinds::mapRecords, 0, 0);
  w.create(kinds::recordsButton, v.left + v.width - kTrophyFromRight, v.top + kTrophyDown);
}

}  // namespace carom::levelselect
