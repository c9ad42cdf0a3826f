#include "menu/menu_screen.h"

#include "ads/placement.h"
#include "common/painted_word.h"
#include "common/scene_names.h"
#include "menu/kinds.h"
#include "menu/settings_overlay.h"
#include "progress/progress.h"

namespace carom {

namespace {

constexpr double kBallGravity = 0.1;
constexpr double kBallStartSpeed = 1;
constexpr double kBallRaiseMin = 20, kBallRaiseMax = 50;   // each raise at creation
constexpr double kBallThrowMin = 6, kBallThrowMax = 7;     // upward speed off the platform
constexpr double kBallSquash = 0.6;

}  // namespace

bool menu_leaving(World& w) { return scene_change_coming(w); }

// --- menuTitle ----------------------------------------------------------------

void MenuTitle::on_update(World& w) {
  start_music(w);
}

void MenuTitle::on_scene_start(World& w) { ads::menu_entered(w); }

void MenuTitle::on_scene_end(World& w) { ads::menu_left(w); }

// --- playButton ---------------------------------------------------------------

void PlayButton::before_wait(World& w) {
  w.set_draw_alpha(1);
  // After a reset in the settings the level map shows an empty save file.
  progress::load_unlocked_level(w);
  progress::load_collectibles(w);
}

// The word right of the icon (picture 200 by 80).
constexpr PaintedWord kPlayWord[] = {{"PLAY", fonts::credits_big, colours::white, 133, 21, {72, 4, 194, 76}}};

void PlayButton::on_draw(World& w) { draw_with_words(w, *this, kPlayWord); }

void PlayButton::fire(World& w) { w.go_to(scenes::level_map.name); }

// --- settings -----------------------------------------------------------------

void SettingsButton::on_key_press(World& w, int key) {
  if (key == kBackKey) w.end_game();
}

void SettingsButton::act(World& w) { open_settings(w); }

// --- menuball -----------------------------------------------------------------

void MenuBall::on_create(World& w) {
  // Every ball that exists so far, this one included, goes up once more: the
  // earliest-created balls start highest, and the six bounce out of step.
  w.each(kinds::menuball, [&](Instance& ball) { ball.set_y(ball.y() - w.random_range(kBallRaiseMin, kBallRaiseMax)); });
  w.randomize();
  set_vspeed(kBallStartSpeed);
  set_gravity(kBallGravity);
}

void MenuBall::on_update(World& w) {
  if (w.flags.overlay_open) {
    set_vspeed(0);
    set_gravity(0);
    return;
  }
  if (w.overlaps_kind(*this, kinds::platform)) {
    set_gravity(0);
    set_vspeed(-w.random_range(kBallThrowMin, kBallThrowMax));
    w.randomize();
    set_yscale(kBallSquash);
  } else {
    set_yscale(1);
    set_gravity(kBallGravity);
  }
}

}  // namespace carom
