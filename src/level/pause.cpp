#include "level/pause.h"

#include <algorithm>

#include "ads/placement.h"
#include "common/fonts.h"
#include "common/kinds.h"
#include "common/painted_word.h"
#include "common/texts.h"
#include "level/kinds.h"

namespace carom {

namespace {

// The pause menu, in the order it is made.
struct MenuPart {
  KindId kind;
  double x, y;
  bool at_centre;  // the scene centre, not (x, y)
};
constexpr MenuPart kPauseMenu[] = {
    {kinds::blackscreen, 0, 0, false},    {kinds::pausemenu, 0, 0, true},
    {kinds::resumebutton, 480, 236, false}, {kinds::restartbutton, 480, 320, false},
    {kinds::homebutton, 421, 412, false},   {kinds::ButtonLevels, 530, 412, false},
};

constexpr double kTitleX = 478, kTitleShadowY = 160, kTitleY = 157;
// The title's place: across the board, its shadow down to the resume button's top.
constexpr TextBox kTitleBox{kTitleX - 184, kTitleY - 4, kTitleX + 184, 204 - (kTitleShadowY - kTitleY)};
// The shadow's, the same place moved with it, so both are set alike.
constexpr TextBox kShadowBox{kTitleBox.left, kTitleBox.top + (kTitleShadowY - kTitleY), kTitleBox.right,
                             kTitleBox.bottom + (kTitleShadowY - kTitleY)};

// Takes the menu down but for the dimmer, which goes its own way, and the
// button that closes it, which goes after.
void close_menu(World& w, KindId closing_button) {
  for (const MenuPart& p : kPauseMenu) {
    if (p.kind != kinds::blackscreen && p.kind != closing_button) w.destroy_all(p.kind);
  }
}

}  // namespace

void PauseButton::on_create(World&) {
  set_image_speed(0);  // its sprite frames are states, not an animation
}

void PauseButton::on_release(World& w) {
  // On the way out of the level, a pause would ride along into the next scene.
  if (w.flags.level_frozen || scene_change_coming(w)) return;
  // No scaling back: it stays at its pressed size until the pointer leaves.
  act(w);
}

void PauseButton::act(World& w) {
  click(w);
  pause(w);
}

void PauseButton::on_focus_lost(World& w) {
  if (w.flags.level_frozen || scene_change_coming(w)) return;
  // A menu or board still on the screen (resuming, or about to leave) is left as it is.
  if (w.exists(kinds::pausemenu) || w.exists(kinds::LevelCompleteMenu)) return;
  if (w.exists(kinds::ball) || w.exists(kinds::arrow_ball)) pause(w);
}

void PauseButton::pause(World& w) {
  w.flags.level_frozen = true;
  set_image_index(1);
  for (const MenuPart& p : kPauseMenu) {
    if (p.at_centre) {
      w.create(p.kind, w.scene_width() / 2.0, w.scene_height() / 2.0);
    } else {
      w.create(p.kind, p.x, p.y);
    }
  }
}

void PauseButton::on_update(World& w) {
  if (w.flags.level_frozen || w.flags.overlay_open) {
    ads::banner_bottom_centre(w);
  } else {
    ads::banner_off_screen(w);
  }
}

void ResumeButton::on_key_press(World& w, int key) {
  if (is_pause_key(key) && !resumed_) on_release(w);
}

void ResumeButton::act(World& w) {
  resumed_ = true;
  w.flags.level_frozen = false;
  // The clean-up takes the menu that is up now, and nothing made after it: a
  // menu opened again or a level-complete board in the next frames stays.
  closing_.clear();
  for (const MenuPart& p : kPauseMenu) {
    if (p.kind == kinds::blackscreen || p.kind == kinds::resumebutton) continue;
    w.each(p.kind, [&](Instance& in) { closing_.push_back(in.id()); });
  }
  set_timer(0, 3);
  w.destroy_all(kinds::blackscreen);
  set_timer(1, 2);
}

void ResumeButton::on_timer(World& w, int timer) {
  if (timer == 1) {
    w.create(kinds::touch, x(), y());
  } else if (timer == 0) {
    for (const auto& in : w.instances()) {
      if (std::find(closing_.begin(), closing_.end(), in->id()) != closing_.end()) w.destroy(*in);
    }
    closing_.clear();
    w.destroy(*this);
  }
}

namespace {
// The pause menu's pills: the word right of the icon (picture 200 by 64).
constexpr PaintedWord kResumeWord[] = {{"Resume", fonts::button, colours::white, 125, 17, {56, 4, 194, 60}}};
constexpr PaintedWord kRestartWord[] = {{"Restart", fonts::button, colours::white, 125, 17, {56, 4, 194, 60}}};
}  // namespace

void RestartButton::on_draw(World& w) { draw_with_words(w, *this, kRestartWord); }

void ResumeButton::on_draw(World& w) {
  draw_with_words(w, *this, kResumeWord);
  w.draw_text(fonts::levelpass.name, tr(w, "Paused"), kTitleX, kTitleShadowY, colours::grey, Align::center, kShadowBox);
  w.draw_text(fonts::levelpass.name, tr(w, "Paused"), kTitleX, kTitleY, colours::black, Align::center, kTitleBox);
}

void RestartButton::act(World& w) { restart_level(w); }

void restart_level(World& w) {
  w.flags.level_frozen = false;
  close_menu(w, kinds::restartbutton);
  w.restart();  // the dimmer and the restart button end with the scene
}

}  // namespace carom
