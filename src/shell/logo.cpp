/*
 * Runs the logo scene on two timers and a fade per frame, and the closing screen on one timer that
 * opens it to input. LogoControl raises the world's draw alpha, reveals the flashes and leaves for
 * the menu; its scene-end handler stops the sound and restores the alpha. AllComplete ignores taps
 * and the back key until its timer has set read_.
 */
#include "shell/logo.h"

#include "common/fonts.h"
#include "common/scene_names.h"
#include "common/sound.h"
#include "common/texts.h"
#include "shell/kinds.h"

namespace carom {

namespace {

// 120 steps add up to 0.996, so the fade stays just below full opacity over the logo's length.
constexpr double kFadeStep = 0.0083;  // opacity added every frame
constexpr int kFlashDelay = 80;
constexpr int kLogoLength = 120;
constexpr double kFlashScale = 0.5;
constexpr double kFlashTurn = 2;  // degrees a frame

enum LogoTimer { kToMenu = 0, kShowFlashes = 1 };

}  // namespace

void LogoControl::on_create(World& w) {
  w.set_draw_alpha(0);
  opacity_ = 0;
  set_timer(kShowFlashes, kFlashDelay);
  // The logo sound ignores the sound switch: start-up has just turned it on.
  play_sound(w, sounds::logo, kMusicPriority, false);
  set_timer(kToMenu, kLogoLength);
}

void LogoControl::on_update(World& w) {
  opacity_ += kFadeStep;
  w.set_draw_alpha(opacity_);
}

void LogoControl::on_timer(World& w, int timer) {
  if (timer == kShowFlashes) {
    w.each(kinds::logoflash, [](Instance& flash) { flash.visible = true; });
  } else if (timer == kToMenu) {
    w.go_to(scenes::menu.name);
  }
}

void LogoControl::on_scene_end(World& w) {
  stop_sound(w, sounds::logo);
  // The alpha was set on the world, not on this instance, so it has to be put back here.
  w.set_draw_alpha(1);
}

void LogoFlash::on_create(World&) {
  set_scale(kFlashScale);
  visible = false;
}

void LogoFlash::on_update(World&) { set_angle(angle() + kFlashTurn); }

void AllComplete::on_create(World&) { set_timer(0, kReadFrames); }

void AllComplete::on_timer(World&, int timer) {
  if (timer == 0) read_ = true;
}

void AllComplete::on_update(World& w) {
  if (read_ && w.pointer_released()) w.go_to("rm_LevelSelection");
}

void AllComplete::on_key_release(World& w, int key) {
  if (read_ && key == kBackKey) w.go_to("rm_LevelSelection");
}

void AllComplete::on_draw(World& w) {
  const View& v = w.view();
  constexpr double kMargin = 8;
  // The text box follows the fitted view, 8 units inside each edge.
  const TextBox inside{v.left + kMargin, v.top + kMargin, v.left + v.width - kMargin, v.top + v.height - kMargin};
  w.draw_text(fonts::credits_big.name, tr(w, "Thank you for playing our game.#Hope you had fun :)##More levels coming soon...."),
              w.scene_width() / 2.0, w.scene_height() / 2.0 - 100, colours::teal, Align::center, inside);
}

}  // namespace carom
