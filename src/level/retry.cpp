#include "level/retry.h"

#include <algorithm>
#include <string>

#include "common/fonts.h"
#include "common/texts.h"
#include "level/kinds.h"
#include "level/pause.h"
#include "progress/progress.h"

namespace carom {

void RetryButton::on_create(World&) {
  set_image_speed(0);
  visible = false;
}

void RetryButton::on_update(World& w) {
  if (!w.flags.level_frozen && w.exists(kinds::ball) && flown_ < kShowAfter + kFade) ++flown_;
  visible = shown();
}

void RetryButton::on_key_press(World& w, int key) {
  if (key != keys::r || scene_change_coming(w)) return;
  click(w);
  act(w);
}

void RetryButton::act(World& w) { restart_level(w); }

void RetryButton::on_draw(World& w) {
  const double before = w.draw_alpha();
  w.set_draw_alpha(before * std::min(1.0, (flown_ - kShowAfter + 1) / static_cast<double>(kFade)));
  w.draw_self(*this);
  w.set_draw_alpha(before);
}

namespace {
constexpr double kReplayDown = 4;  // the replay's line, at the top's centre
}  // namespace

void LevelNumber::on_draw(World& w) {
  const auto n = progress::level_number(w.scene_name());
  if (!n) return;
  // On a phone the small grey letters are hard to read: larger, and black.
  const bool phone = w.touch_areas();
  w.draw_text(phone ? fonts::small.name : fonts::menu.name, tr(w, "Level ") + std::to_string(*n), x(), y(),
              phone ? colours::black : colours::grey, Align::left);
  // A replay being watched says so, and what differs from where it was made.
  const LevelVisit::Watch& watch = w.visit.watch;
  if (watch.on) {
    const double centre = w.view().left + w.view().width / 2.0;
    w.draw_text(fonts::small.name, watch.note.empty() ? tr(w, "Replay") : tr(w, "Replay: ") + watch.note, centre,
                y() + kReplayDown, colours::teal, Align::center);
  }
}

void add_level_controls(World& w) {
  if (!progress::level_number(w.scene_name())) return;
  const Instance* pause = w.first(kinds::pausebutton);
  if (pause) w.create(kinds::retrybutton, pause->x() + RetryButton::kBesidePause, pause->y());
  // A level's view never moves: the number stays in the corner.
  w.create(kinds::levelnumber, w.view().left + 14, w.view().top + 1);
}

}  // namespace carom
