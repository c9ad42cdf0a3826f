/*
 * Shows the stored levels in pages of rows and turns clicks into playing, editing, paging or going
 * back to the map. The entries are read from storage once, on creation, and both drawing and
 * clicking index them by page and row. The two also share the same area functions, so a button is
 * hit exactly where it is drawn. Areas are worked out from the current view on each call, so
 * nothing about the layout is stored.
 */
#include "editor/shelf_screen.h"

#include <algorithm>
#include <cstdio>

#include "common/sound.h"
#include "common/texts.h"
#include "editor/difficulty.h"
#include "editor/editor_screen.h"
#include "levelselect/level_map.h"

namespace carom::editor {

namespace {

constexpr double kTop = 64, kRowHeight = 56, kMargin = 24, kButton = 84;
constexpr Colour kRowColour{16, 28, 56}, kButtonColour{0, 128, 128}, kOff{80, 80, 80};

struct Area {
  double x0, y0, x1, y1;
  // The right and bottom edges are outside, so areas that touch never both claim a point.
  bool contains(Vec2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
};

Area row_area(const World& w, int row) {
  const View& v = w.view();
  const double y = v.top + kTop + row * kRowHeight;
  // Rows repeat every 56 units but are 48 high, which leaves a gap of 8 between them.
  return {v.left + kMargin, y, v.left + v.width - kMargin, y + kRowHeight - 8};
}

// The row's Play (0) and Edit (1) buttons, at its right end.
Area row_button(const World& w, int row, int which) {
  const Area r = row_area(w, row);
  // Counted from the right: Edit ends 8 units inside the row, Play a button and a gap further
  // left, at 100.
  const double x1 = r.x1 - 8 - (1 - which) * (kButton + 8);
  return {x1 - kButton, r.y0 + 6, x1, r.y1 - 6};
}

// The bottom's Map (0), Earlier (1) and Later (2) buttons.
Area foot_button(const World& w, int which) {
  const View& v = w.view();
  const double y1 = v.top + v.height - 16;
  // Three slots of 120 centred in the view; each button fills 108 of its slot, leaving 12 between
  // neighbours.
  const double x0 = v.left + v.width / 2 - 1.5 * 120 + which * 120;
  return {x0 + 6, y1 - 44, x0 + 114, y1};
}

void fill(World& w, const Area& a, Colour c) {
  // The draw colour belongs to the world and outlasts this call, so it is put back for whatever is
  // drawn next.
  const Colour was = w.draw_colour();
  w.set_draw_colour(c);
  w.draw_rect(a.x0, a.y0, a.x1, a.y1);
  w.set_draw_colour(was);
}

// `on` changes only the colour; on_update() tests for itself whether Earlier and Later may act, by
// the same conditions as on_draw().
void button(World& w, const Area& a, const char* word, bool on) {
  fill(w, a, on ? kButtonColour : kOff);
  w.draw_text("fnt_menu", tr(w, word), (a.x0 + a.x1) / 2, a.y0 + (a.y1 - a.y0) / 2 - 9, colours::white, Align::center,
              {a.x0 + 2, a.y0, a.x1 - 2, a.y1});
}

}  // namespace

void ShelfScreen::on_create(World& w) { entries_ = shelf(w.ini(), w.kinds()); }

void ShelfScreen::on_update(World& w) {
  if (!w.pointer_released() || !w.pointer_press_at()) return;
  const Vec2 at = w.pointer();
  // Rounds up, so 13 entries make 3 pages; an empty shelf still counts as one page.
  const int pages = std::max(1, static_cast<int>((entries_.size() + kRows - 1) / kRows));
  if (foot_button(w, 0).contains(at)) {
    click(w);
    w.go_to(levelselect::kMapScene);
    return;
  }
  if (foot_button(w, 1).contains(at) && page_ > 0) {
    click(w);
    --page_;
    return;
  }
  if (foot_button(w, 2).contains(at) && page_ + 1 < pages) {
    click(w);
    ++page_;
    return;
  }
  for (int row = 0; row < kRows; ++row) {
    const size_t i = static_cast<size_t>(page_ * kRows + row);
    // The last page may be short, and rows past the last entry have no buttons to hit.
    if (i >= entries_.size()) break;
    const ShelfEntry& e = entries_[i];
    if (row_button(w, row, 0).contains(at)) {
      click(w);
      play_made_level(w, e.level, kShelfScene);
      return;
    }
    if (row_button(w, row, 1).contains(at)) {
      click(w);
      EditorState& st = w.keep<EditorState>();
      st.doc = Document(e.level);
      // Only a made level keeps its file name. An opened one gets an empty name, which shelve()
      // takes as a request for a new file.
      st.file = e.file.rfind(kMadePrefix, 0) == 0 ? e.file : "";
      st.selected = -1;
      st.armed = nullptr;
      st.panel = false;
      // The editor's state is filled in before the change of scene, and the old selection, armed
      // piece and panel are reset so that none carries over to this level.
      w.go_to(kEditorScene);
      return;
    }
  }
}

void ShelfScreen::on_key_release(World& w, int key) {
  if (key == kBackKey) w.go_to(levelselect::kMapScene);
}

void ShelfScreen::on_draw(World& w) {
  const View& v = w.view();
  w.draw_text("fnt_small", tr(w, "My levels"), v.left + v.width / 2, v.top + 22, colours::white, Align::center);
  if (entries_.empty()) {
    const double top = v.top + v.height / 2 - 10;
    w.draw_text("fnt_menu", tr(w, "None yet: make one with Make on the level map, prove it and share it"), v.left + v.width / 2,
                top, colours::white, Align::center, {v.left + 12, top, v.left + v.width - 12, v.top + v.height - 60});
  }
  for (int row = 0; row < kRows; ++row) {
    const size_t i = static_cast<size_t>(page_ * kRows + row);
    if (i >= entries_.size()) break;
    const ShelfEntry& e = entries_[i];
    const Area r = row_area(w, row);
    fill(w, r, kRowColour);
    w.draw_text("fnt_menu", e.level.name, r.x0 + 12, r.y0 + 4, colours::white, Align::left);
    char line[120];
    const char* whose = e.file.rfind(kMadePrefix, 0) == 0 ? "made here" : "opened";
    // Tested first because the other branch reads proof.front(), which needs at least one display.
    if (e.level.proof.empty()) {
      std::snprintf(line, sizeof line, "%s%s%s, not proven", e.level.maker.c_str(), e.level.maker.empty() ? "" : ", ",
                    whose);
    } else {
      // The share is stored as 0 … 1, so 0.0123 shows as 1.23 %; only the first display's figure
      // is used.
      std::snprintf(line, sizeof line, "%s%s%s, %.2f %% of shots win", e.level.maker.c_str(),
                    e.level.maker.empty() ? "" : ", ", whose, 100 * e.level.proof.front().win_share);
    }
    std::string said = line;
    // The difficulty word is added only when level_difficulty() gives one.
    if (const auto d = level_difficulty(e.level)) said += ", " + tr(w, d->band);
    w.draw_text("fnt_menu", said, r.x0 + 12, r.y0 + 24, colours::grey, Align::left);
    button(w, row_button(w, row, 0), "Play", true);
    button(w, row_button(w, row, 1), "Edit", true);
  }
  const int pages = std::max(1, static_cast<int>((entries_.size() + kRows - 1) / kRows));
  button(w, foot_button(w, 0), "Map", true);
  button(w, foot_button(w, 1), "Earlier", page_ > 0);
  button(w, foot_button(w, 2), "Later", page_ + 1 < pages);
}

}  // namespace carom::editor
