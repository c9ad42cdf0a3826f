#include "menu/settings_overlay.h"

#include "common/fonts.h"
#include "common/kinds.h"
#include "common/painted_word.h"
#include "common/texts.h"
#include "menu/kinds.h"
#include "progress/preferences.h"
#include "progress/progress.h"
#include "progress/records.h"

namespace carom {

namespace {

constexpr int kResetDelay = 20;    // frames from the release to the erasing
constexpr int kNoticeLife = 120;   // frames the reset notice stays at most

struct Centre {
  double x, y;
};
Centre centre(const World& w) { return {w.scene_width() / 2.0, w.scene_height() / 2.0}; }

// The overlay's pieces, placed about the scene centre, in creation order;
// the close button takes them all down again.
struct Piece {
  KindId kind;
  double dx, dy;
  bool at_origin;  // the dimmer covers the scene from its corner
};
constexpr Piece kOverlay[] = {
    {kinds::blackscreen, 0, 0, true},   {kinds::pausemenu, 0, 0, false},
    {kinds::checkboxso, 30, -60, false}, {kinds::checkboxsa, 60, 20, false},
    {kinds::closeButton, 132, -176, false},
    // Last, the way to the player's other settings.
    {kinds::prefsButton, 75, 110, false},
};

// What the close button takes down when it closes a board: the board and its
// title (the menu's own buttons of these kinds are deactivated and stay).
constexpr KindId kBoardKinds[] = {kinds::hoverBoard, kinds::instructButton, kinds::creditButton};

struct Label {
  const char* text;
  double dx, dy;
  TextBox box;  // where it stays, from the centre: on the board, left of its box
};
constexpr Label kLabels[] = {{"Sound: ", -40, -80, {-184, -84, 6, -8}},
                             {"Reset Game: ", -40, 0, {-184, -4, 36, 80}}};

}  // namespace

void open_settings(World& w) {
  w.flags.overlay_open = true;
  const Centre c = centre(w);
  for (const Piece& p : kOverlay) {
    if (p.at_origin) {
      w.create(p.kind, 0, 0);
    } else {
      w.create(p.kind, c.x + p.dx, c.y + p.dy);
    }
  }
}

// --- checkboxso ---------------------------------------------------------------

void SoundCheckbox::on_create(World& w) {
  set_image_speed(0);
  set_image_index(w.flags.sound_on ? 1 : 0);
}

void SoundCheckbox::on_release(World& w) {
  if (sprite_frame() == 1) {
    w.flags.sound_on = false;
    set_image_index(0);
    w.audio().pause_all();
  } else {
    w.flags.sound_on = true;
    set_image_index(1);
    w.audio().resume_all();
  }
  // Kept for the next start.
  w.prefs.sound_on = w.flags.sound_on;
  progress::save_preferences(w);
}

// --- checkboxsa ---------------------------------------------------------------

void ResetCheckbox::on_create(World&) {
  set_image_speed(0);
  set_image_index(0);
}

void ResetCheckbox::on_release(World&) {
  set_image_index(1);
  set_timer(0, kResetDelay);
}

void ResetCheckbox::on_timer(World& w, int) {
  const Centre c = centre(w);
  auto* notice = w.create<ResetNotice>(kinds::reset, c.x, c.y);
  set_image_index(0);
  // Only the file goes: the flags in memory keep their values until the play
  // button reloads them.
  if (w.ini().exists(progress::kFile) && !w.ini().remove(progress::kFile) && notice) notice->erase_failed();
  records::erase(w.ini());  // the records and replays go with the progress
}

// --- reset --------------------------------------------------------------------

void ResetNotice::on_create(World&) { set_timer(0, kNoticeLife); }

void ResetNotice::on_update(World& w) {
  if (w.pointer_released()) w.destroy(*this);
}

void ResetNotice::on_timer(World& w, int) { w.destroy(*this); }

void ResetNotice::on_draw(World& w) {
  if (!failed_) {
    // Right of the tick (picture 320 by 120).
    static constexpr PaintedWord kWords[] = {
        {"Progress reset", fonts::button, Colour{27, 36, 64}, 193, 30, {86, 26, 300, 62}},
        {"Back to level 1", fonts::menu, Colour{122, 106, 74}, 193, 63, {86, 62, 300, 98}}};
    draw_with_words(w, *this, kWords);
    return;
  }
  // A plain panel in the notice's place, in the game's colours, with the two lines.
  constexpr double kHalfW = 195, kHalfH = 50, kEdge = 6;
  constexpr Colour kFrame{43, 58, 110}, kPaper{250, 244, 232};
  const Colour before = w.draw_colour();
  w.set_draw_colour(kFrame);
  w.draw_rect(x() - kHalfW, y() - kHalfH, x() + kHalfW, y() + kHalfH);
  w.set_draw_colour(kPaper);
  w.draw_rect(x() - kHalfW + kEdge, y() - kHalfH + kEdge, x() + kHalfW - kEdge, y() + kHalfH - kEdge);
  w.set_draw_colour(before);
  w.draw_text(fonts::small.name, tr(w, kFailed), x(), y() - 32, colours::red, Align::center);
  w.draw_text(fonts::small.name, tr(w, kKept), x(), y() + 4, colours::black, Align::center);
}

// --- closeButton --------------------------------------------------------------

void CloseButton::act(World& w) {
  w.flags.overlay_open = false;
  if (w.exists(kinds::hoverBoard)) {
    for (KindId k : kBoardKinds) w.destroy_all(k);
  } else {
    for (const Piece& p : kOverlay) {
      if (p.kind != kinds::closeButton) w.destroy_all(p.kind);  // the button goes last, below
    }
  }
  w.activate_all();
  w.destroy(*this);
}

void CloseButton::on_draw(World& w) {
  w.draw_self(*this);
  if (!w.exists(kinds::pausemenu)) return;
  const Centre c = centre(w);
  for (const Label& l : kLabels) {
    w.draw_text(fonts::small.name, tr(w, l.text), c.x + l.dx, c.y + l.dy, colours::red, Align::center,
                {c.x + l.box.left, c.y + l.box.top, c.x + l.box.right, c.y + l.box.bottom});
  }
}

}  // namespace carom
