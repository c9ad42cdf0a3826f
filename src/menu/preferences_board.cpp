/*
 * Runs the settings board and the button that opens it. The button puts everything to sleep and
 * creates the board, which then reads the pointer in on_update and the keys in on_key_press. Both
 * lead to change or set_volume, which alter w.prefs at once; save_preferences then writes the
 * file, for a drag only at its end. Drawing and hit testing share the row table and the offsets
 * from the scene centre.
 */
#include "menu/preferences_board.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "common/fonts.h"
#include "common/kinds.h"
#include "common/languages.h"
#include "common/texts.h"
#include "menu/kinds.h"
#include "progress/preferences.h"

namespace carom {

namespace {

using Row = PreferencesBoard::Row;

struct Centre {
  double x, y;
};
Centre centre(const World& w) { return {w.scene_width() / 2.0, w.scene_height() / 2.0}; }

// The button's label on the settings overlay, about the scene centre (the
// overlay places the button itself).
constexpr double kButtonLabelDx = -55, kButtonLabelDy = 98;

// The board's rows, top to bottom, about the scene centre.
struct RowInfo {
  Row row;
  const char* label;
};
constexpr RowInfo kRows[] = {
    {Row::music, "Music: "},         {Row::effects, "Effects: "}, {Row::sound, "Sound: "},
    {Row::motion, "Reduced motion: "}, {Row::text, "Text size: "}, {Row::language, "Language: "},
    {Row::done, "Done"},
};
constexpr int kRowCount = static_cast<int>(std::size(kRows));
constexpr double kTitleDy = -192;
constexpr double kFirstRowDy = -140;
constexpr double kRowStep = 46;
constexpr double kRowHeight = 36;     // the part of a row that takes a press
constexpr double kLabelDx = -176;     // labels, left-aligned
constexpr double kControlDx = 10;     // sliders and boxes start here
constexpr double kTrackWidth = 100;   // a slider's track
constexpr double kValueDx = 122;      // a slider's figure, left-aligned
constexpr double kChoiceDx = 92;      // a choice, centred
constexpr double kLeft = -186, kRight = 186;  // the rows' width, for the focus ring
constexpr int kVolumeStep = 10;      // Left and Right on a slider
// The loader in progress/preferences.cpp snaps a stored size to its own list of the same three, so
// a size added only here, say 175, would come back as 150.
constexpr int kTextSizes[] = {100, 125, 150};

double row_top(const World& w, int i) { return centre(w).y + kFirstRowDy + kRowStep * i; }

int row_index(Row r) {
  for (int i = 0; i < kRowCount; ++i) {
    if (kRows[i].row == r) return i;
  }
  return 0;
}

// The row whose band holds the point, if any.
const RowInfo* row_at(const World& w, Vec2 p) {
  const Centre c = centre(w);
  if (p.x < c.x + kLeft || p.x > c.x + kRight) return nullptr;
  for (int i = 0; i < kRowCount; ++i) {
    // The band runs from 6 above the row's top to 36 below it. With rows 46 apart this leaves gaps
    // of 4: the first band ends at -104 and the second starts at -100, so a press at -102 meets no
    // row.
    const double top = row_top(w, i) - 6;
    if (p.y >= top && p.y < top + kRowHeight + 6) return &kRows[i];
  }
  return nullptr;
}

bool is_slider(Row r) { return r == Row::music || r == Row::effects; }

// Anything but music yields the effects volume, so callers pass slider rows only. The reference
// lets them write straight into w.prefs.
int& volume(World& w, Row r) { return r == Row::music ? w.prefs.music_volume : w.prefs.effects_volume; }

// Wraps at both ends. In C++ -1 % 3 is -1, so n is added before the second %: from index 0 of 3, a
// step of -1 gives 2. The list must not be empty.
template <typename T>
int step_in(std::span<const T> all, int at, int step) {
  const int n = static_cast<int>(all.size());
  return ((at + step) % n + n) % n;
}

void kept(World& w) { progress::save_preferences(w); }

}  // namespace

// --- prefsButton ---------------------------------------------------------------

void PreferencesButton::on_create(World&) { set_scale(rest_scale()); }

bool PreferencesButton::can_release(World& w) { return !w.exists(kinds::prefsBoard); }

void PreferencesButton::act(World& w) {
  const Centre c = centre(w);
  // Deactivating comes first: the board, created afterwards, stays awake while the rest sleeps.
  w.deactivate_all();
  w.create(kinds::prefsBoard, c.x, c.y);
}

void PreferencesButton::on_draw(World& w) {
  w.draw_self(*this);
  const Centre c = centre(w);
  // On the board, left of the button.
  w.draw_text(fonts::small.name, tr(w, "More settings: "), c.x + kButtonLabelDx, c.y + kButtonLabelDy, colours::red,
              Align::center, {c.x - 184, c.y + kButtonLabelDy - 4, c.x + 50, c.y + 204});
}

// --- prefsBoard ----------------------------------------------------------------

void PreferencesBoard::set_volume(World& w, Row row, double px, bool keep) {
  const double left = centre(w).x + kControlDx;
  // The track is 100 wide, so one unit along it is one percent: 37 past its start gives 37. The
  // clamp holds a pointer dragged beyond either end at 0 or 100.
  const int v = static_cast<int>(std::lround(std::clamp((px - left) / kTrackWidth, 0.0, 1.0) * 100));
  volume(w, row) = v;
  w.audio().set_volumes(w.prefs.music_volume, w.prefs.effects_volume);
  if (keep) kept(w);
}

void PreferencesBoard::change(World& w, Row row, int step) {
  Preferences& p = w.prefs;
  switch (row) {
    case Row::music:
    case Row::effects:
      if (step == 0) return;
      // Clamped, not wrapped: 95 and a step up gives 100. The save below also hands the new volume
      // to the audio.
      volume(w, row) = std::clamp(volume(w, row) + step * kVolumeStep, 0, 100);
      break;
    case Row::sound:
      // As the overlay's sound box does: the music holds where it is.
      w.flags.sound_on = !w.flags.sound_on;
      p.sound_on = w.flags.sound_on;
      if (w.flags.sound_on) {
        w.audio().resume_all();
      } else {
        w.audio().pause_all();
      }
      break;
    case Row::motion: p.reduced_motion = !p.reduced_motion; break;
    case Row::text: {
      // step_in deduces T from a span, and a plain array is not converted during deduction, hence
      // the explicit span.
      const std::span<const int> sizes(kTextSizes);
      // A size not in the list is found at the end, index 3, which % 3 turns into 0: it counts as
      // 100 and steps on to 125 or back to 150.
      const int at = static_cast<int>(std::find(sizes.begin(), sizes.end(), p.text_size) - sizes.begin());
      p.text_size = sizes[static_cast<size_t>(step_in(sizes, at % static_cast<int>(sizes.size()), step < 0 ? -1 : 1))];
      break;
    }
    case Row::language: {
      const auto all = languages();
      const Language* now = language(p.language);
      // The subtraction is an index only as long as language() points into the table that
      // languages() spans. An unknown code counts as the first language.
      const int at = now ? static_cast<int>(now - all.data()) : 0;
      p.language = all[static_cast<size_t>(step_in(all, at, step < 0 ? -1 : 1))].code;
      break;
    }
    case Row::done:
      if (step == 0) close(w);
      return;
  }
  kept(w);
}

// overlay_open stays set: the settings overlay wakes up again, and the menu's play button goes on
// ignoring releases until that is closed too.
void PreferencesBoard::close(World& w) {
  w.destroy(*this);
  w.activate_all();
}

void PreferencesBoard::on_update(World& w) {
  const Vec2 p = w.pointer();
  if (w.pointer_pressed()) {
    const RowInfo* r = row_at(w, p);
    press_on_row_ = r != nullptr;
    if (r) {
      pressed_ = r->row;
      focus_ = r->row;
      keyed_ = false;
      const double left = centre(w).x + kControlDx;
      // With 12 of slack at each end, a press from 2 left of the scene centre to 122 right of it
      // takes hold of the slider; elsewhere on the row it is a plain tap.
      dragging_ = is_slider(r->row) && p.x >= left - 12 && p.x <= left + kTrackWidth + 12;
      if (dragging_) set_volume(w, r->row, p.x, false);
    }
  } else if (dragging_ && w.pointer_press_at()) {
    set_volume(w, pressed_, p.x, false);
  }
  // Not an else: a press and its release can fall in the same frame, and both must be handled.
  if (w.pointer_released()) {
    if (dragging_) {
      set_volume(w, pressed_, p.x, true);
    } else if (press_on_row_) {
      const RowInfo* r = row_at(w, p);
      // Both ends of a tap must lie on the same row, so sliding off before letting go cancels it.
      if (r && r->row == pressed_) change(w, r->row, 0);
    }
    dragging_ = false;
    press_on_row_ = false;
  }
}

void PreferencesBoard::on_key_press(World& w, int key) {
  const int at = row_index(focus_);
  switch (key) {
    case keys::up:
      keyed_ = true;
      // Adding 6 in place of taking 1 keeps the index from going negative: from 0 it gives 6,
      // Done.
      focus_ = kRows[(at + kRowCount - 1) % kRowCount].row;
      break;
    case keys::down:
      keyed_ = true;
      focus_ = kRows[(at + 1) % kRowCount].row;
      break;
    case keys::left:
    case keys::right:
      keyed_ = true;
      if (focus_ != Row::done) change(w, focus_, key == keys::left ? -1 : 1);
      break;
    case keys::enter:
    case keys::space:
      keyed_ = true;
      // A slider ignores step 0, so Enter raises it by 10 and stops at 100; Done closes only on 0.
      change(w, focus_, is_slider(focus_) ? 1 : 0);
      break;
    case keys::back: close(w); break;
    default: break;
  }
}

void PreferencesBoard::on_draw(World& w) {
  const Centre c = centre(w);
  const Preferences& p = w.prefs;
  // The menu behind is asleep (deactivated, so not drawn): the board stands
  // on a dimmed scene of its own.
  w.set_draw_colour(colours::black);
  // The alpha is put back before the board is drawn, which would otherwise be see-through like the
  // dimmer.
  const double alpha = w.draw_alpha();
  w.set_draw_alpha(0.6);
  w.draw_rect(0, 0, w.scene_width(), w.scene_height());
  w.set_draw_alpha(alpha);
  if (const Sprite* board = w.assets().sprite("spr_pausemenu")) w.draw_sprite(*board, 0, {c.x, c.y}, 1, 1, 0, 1);
  w.draw_text(fonts::small.name, tr(w, "Settings"), c.x, c.y + kTitleDy, colours::teal, Align::center,
              {c.x + kLeft, c.y + kTitleDy - 4, c.x + kRight, c.y + kFirstRowDy});
  const Sprite* box = w.assets().sprite("spr_checkboxso");
  for (int i = 0; i < kRowCount; ++i) {
    const RowInfo& r = kRows[i];
    const double top = row_top(w, i);
    if (r.row == Row::done) {
      w.draw_text(fonts::small.name, tr(w, r.label), c.x, top + 4, colours::teal, Align::center,
                  {c.x + kLeft, top, c.x + kRight, top + kRowStep});
    } else {
      // Before the row's control, within the row.
      w.draw_text(fonts::menu.name, tr(w, r.label), c.x + kLabelDx, top + 6, colours::red, Align::left,
                  {c.x + kLabelDx, top + 2, c.x + kControlDx - 4, top + kRowStep + 2});
    }
    const double mid = top + kRowHeight / 2 - 4;
    switch (r.row) {
      case Row::music:
      case Row::effects: {
        const int v = r.row == Row::music ? p.music_volume : p.effects_volume;
        const double left = c.x + kControlDx;
        w.set_draw_colour(colours::grey);
        w.draw_rect(left, mid - 3, left + kTrackWidth, mid + 3);
        w.set_draw_colour(colours::teal);
        // Teal covers the grey up to the value: at 40 the fill ends 40 along and the knob spans 35
        // to 45.
        w.draw_rect(left, mid - 3, left + kTrackWidth * v / 100.0, mid + 3);
        w.draw_rect(left + kTrackWidth * v / 100.0 - 5, mid - 11, left + kTrackWidth * v / 100.0 + 5, mid + 11);
        w.draw_text(fonts::menu.name, std::to_string(v) + " %", c.x + kValueDx, top + 6, colours::black, Align::left);
        break;
      }
      case Row::sound:
      case Row::motion: {
        const bool on = r.row == Row::sound ? w.flags.sound_on : p.reduced_motion;
        if (box) w.draw_sprite(*box, on ? 1 : 0, {c.x + kControlDx + 18, mid}, 0.75, 0.75, 0, 1);
        break;
      }
      case Row::text:
        w.draw_text(fonts::menu.name, std::to_string(p.text_size) + " %", c.x + kChoiceDx, top + 6, colours::black,
                    Align::center);
        break;
      case Row::language: {
        const Language* l = language(p.language);
        w.draw_text(fonts::menu.name, l ? l->name : p.language, c.x + kChoiceDx, top + 6, colours::black, Align::center);
        break;
      }
      case Row::done: break;
    }
    if (keyed_ && r.row == focus_) {
      // The focus ring: a teal frame about the row.
      w.set_draw_colour(colours::teal);
      const double l = c.x + kLeft + 6, rt = c.x + kRight - 6, t = top - 6, b = top + kRowHeight;
      w.draw_rect(l, t, rt, t + 3);
      w.draw_rect(l, b - 3, rt, b);
      w.draw_rect(l, t, l + 3, b);
      w.draw_rect(rt - 3, t, rt, b);
    }
  }
  // Unlike the alpha, the colour is not saved on entry; white is left for whatever draws next.
  w.set_draw_colour(colours::white);
}

}  // namespace carom
