#include "level/pause.h"

#include "ads/placement.h"

namespace carom {

namespace {

// The pause menu, in the order it is made.
struct MenuPart {
  const char* kind;
  double x, y;
  bool at_centre;  // the scene centre, not (x, y)
};
constexpr MenuPart kPauseMenu[] = {
    {"blackscreen", 0, 0, false},   {"pausemenu", 0, 0, true},       {"resumebutton", 480, 236, false},
    {"restartbutton", 480, 320, false}, {"homebutton", 421, 412, false}, {"ButtonLevels", 530, 412, false},
};

constexpr double kTitleX = 478, kTitleShadowY = 160, kTitleY = 157;

}  // namespace

void PauseButton::on_create(World&) {
  image_speed = 0;  // its sprite frames are states, not an animation
}

void PauseButton::on_release(World& w) {
  if (w.flags.pause2 != 0) return;
  // No scaling back: it stays at its pressed size until the pointer leaves.
  act(w);
}

void PauseButton::act(World& w) {
  w.flags.pause2 = 1;
  image_index = 1;
  click(w);
  for (const MenuPart& p : kPauseMenu) {
    if (p.at_centre) {
      w.create(p.kind, w.scene_width() / 2.0, w.scene_height() / 2.0);
    } else {
      w.create(p.kind, p.x, p.y);
    }
  }
}

void PauseButton::on_update(World& w) {
  if (w.flags.pause2 == 1 || w.flags.pause == 1) {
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
  w.flags.pause2 = 0;
  set_timer(0, 3);
  w.destroy_all("blackscreen");
  set_timer(1, 2);
}

void ResumeButton::on_timer(World& w, int timer) {
  if (timer == 1) {
    w.create("touch", x, y);
  } else if (timer == 0) {
    for (const char* kind : {"pausemenu", "restartbutton", "homebutton", "ButtonLevels"}) w.destroy_all(kind);
    w.destroy(*this);
  }
}

void ResumeButton::on_draw(World& w) {
  w.draw_self(*this);
  w.draw_text("fnt_levelpass", "Paused", kTitleX, kTitleShadowY, colours::grey, Align::center);
  w.draw_text("fnt_levelpass", "Paused", kTitleX, kTitleY, colours::black, Align::center);
}

void RestartButton::act(World& w) { restart_level(w); }

void restart_level(World& w) {
  w.flags.pause2 = 0;
  for (const char* kind : {"pausemenu", "resumebutton", "homebutton", "ButtonLevels"}) w.destroy_all(kind);
  w.restart();  // the dimmer and the restart button end with the scene
}

}  // namespace carom
