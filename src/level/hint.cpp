#include "level/hint.h"

#include "level/kinds.h"
#include "progress/progress.h"

namespace carom {

void HintArrow::on_create(World& w) {
  level_ = progress::level_number(w.scene_name()).value_or(0);
  visible = false;
  image_speed = 0;
  w.hints().request(level_, w.view());
}

void HintArrow::on_update(World& w) {
  ++frames_;
  if (!proven_ && w.hints().state(level_) == HintService::State::proven) {
    proven_ = true;
    shot_ = w.hints().shot(level_);
    angle = shot_.angle;
  }
  // Shown until the shot is taken; longer, and opaque, while it pulses.
  visible = proven_ && w.exists(kinds::arrow_ball);
  xscale = pulsing() ? kPulseLength : kLength;
}

bool HintArrow::pulsing() const {
  // The release is seen in frame shot.frame + 1 of the level.
  const int release = shot_.frame + 1;
  return shot_.frame > 0 && frames_ > release - kPulse && frames_ <= release;
}

void HintArrow::on_draw(World& w) {
  const double before = w.draw_alpha();
  w.set_draw_alpha(before * (pulsing() ? kPulseAlpha : kAlpha));
  w.draw_self(*this);
  w.set_draw_alpha(before);
}

void start_level_visit(World& w) {
  const auto number = progress::level_number(w.scene_name());
  const bool level = number.has_value();
  if (level) w.flags.last_played_level = *number;
  LevelVisit::Watch watch = w.visit.watch;
  if (!level) {
    w.visit = {};
  } else if (w.visit.scene != w.scene_index()) {
    w.visit = {w.scene_index(), 0};
  }
  // A replay asked for plays in the next entry of its level; any entry after
  // that (a restart, or the ball lost) gives the level back to the player.
  w.visit.watch = {};
  if (level && watch.level == *number && !watch.on) {
    w.visit.watch = watch;
    w.visit.watch.on = true;
  }
  w.visit.entered = w.scene_frame();
  w.visit.launched = -1;
  w.visit.stars_taken = 0;
  w.visit.fallen = 0;
}

void add_hint(World& w) {
  if (w.visit.deaths < HintArrow::kAfterDeaths || !progress::level_number(w.scene_name())) return;
  if (const Instance* arrow = w.first(kinds::arrow_ball)) w.create(kinds::hintarrow, arrow->x, arrow->y);
}

}  // namespace carom
