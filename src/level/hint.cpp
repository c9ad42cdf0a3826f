/*
 * Keeps the record of a level visit and shows the hint that its lost balls have earned.
 * start_level_visit runs on entering a scene and settles the count; add_hint then reads it and
 * creates at most one of the two hints at the arrow. Either hint asks the hint service for a shot
 * when created, polls it each frame until the shot is proven, and shows only while the arrow
 * exists.
 */
#include "level/hint.h"

#include <array>
#include <cmath>

#include "common/sprite_names.h"
#include "level/kinds.h"
#include "progress/progress.h"

namespace carom {

void HintArrow::on_create(World& w) {
  level_ = progress::level_number(w.scene_name()).value_or(0);
  visible = false;
  set_image_speed(0);
  w.hints().request(level_, w.view());
}

void HintArrow::on_update(World& w) {
  ++frames_;
  if (!proven_ && w.hints().state(level_) == HintService::State::proven) {
    proven_ = true;
    shot_ = w.hints().shot(level_);
    set_angle(shot_.angle);
  }
  // Shown until the shot is taken; longer, and opaque, while it pulses.
  visible = proven_ && w.exists(kinds::arrow_ball);
  set_xscale(pulsing() ? kPulseLength : kLength);
}

bool HintArrow::pulsing() const {
  // The release is seen in frame shot.frame + 1 of the level.
  const int release = shot_.frame + 1;
  // With shot_.frame 100 the release is 101, and the pulse covers frames 82 to 101. A shot at
  // frame 0 has nothing to wait for and never pulses.
  return shot_.frame > 0 && frames_ > release - kPulse && frames_ <= release;
}

void HintArrow::on_draw(World& w) {
  const double before = w.draw_alpha();
  w.set_draw_alpha(before * (pulsing() ? kPulseAlpha : kAlpha));
  w.draw_self(*this);
  w.set_draw_alpha(before);
}

// Each offset is smaller than half of kWidth, so the shot stays inside the sector. Level 5 takes
// 0.7: a shot at 60 degrees gives a middle of 59.3 and edges at 57.3 and 61.3.
double HintSector::offset(int level) {
  static constexpr std::array<double, 4> kOffsets{-1.4, 0.7, -0.6, 1.3};
  return kOffsets[static_cast<size_t>(level) % kOffsets.size()];
}

void HintSector::on_create(World& w) {
  level_ = progress::level_number(w.scene_name()).value_or(0);
  visible = false;
  dot_ = w.assets().sprite(sprites::aim_dot);
  w.hints().request(level_, w.view());
}

void HintSector::on_update(World& w) {
  if (!proven_ && w.hints().state(level_) == HintService::State::proven) {
    proven_ = true;
    set_angle(w.hints().shot(level_).angle - offset(level_));
  }
  visible = proven_ && w.exists(kinds::arrow_ball);
}

void HintSector::on_draw(World& w) {
  if (!dot_) return;
  constexpr double kFrom = 40, kTo = 190, kGap = 15;  // pixels from the arrow
  constexpr double kArcStep = 0.5;                  // degrees between the arc's dots
  const auto at = [&](double degrees, double r) {
    const double a = deg_to_rad(degrees);
    return Vec2{x() + std::cos(a) * r, y() - std::sin(a) * r};
  };
  const double alpha = kAlpha;
  for (double edge : {angle() - kWidth / 2, angle() + kWidth / 2}) {
    for (double r = kFrom; r <= kTo; r += kGap) w.draw_sprite(*dot_, 0, at(edge, r), 0.8, 0.8, 0, alpha);
  }
  // The arc's ends are left out because the last dot of each edge, at radius 190, already stands
  // there.
  for (double d = -kWidth / 2 + kArcStep; d < kWidth / 2 - 1e-9; d += kArcStep) {
    w.draw_sprite(*dot_, 0, at(angle() + d, kTo), 0.6, 0.6, 0, alpha);
  }
}

void start_level_visit(World& w) {
  const auto number = progress::level_number(w.scene_name());
  const bool level = number.has_value();
  if (level) w.flags.last_played_level = *number;
  // Taken out first, since the resets below would wipe a replay request.
  LevelVisit::Watch watch = w.visit.watch;
  if (!level) {
    w.visit = {};
  } else if (w.visit.scene != w.scene_index()) {
    w.visit = {w.scene_index(), 0};
  }
  // A replay asked for plays in the next entry of its level; any entry after
  // that (a restart, or the ball lost) gives the level back to the player.
  w.visit.watch = {};
  // The request is used once: this entry turns it on, and the next finds it on and drops it.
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
  // Three or four lost balls give the sector, five or more the arrow.
  if (w.visit.deaths < HintSector::kAfterDeaths || !progress::level_number(w.scene_name())) return;
  const Instance* arrow = w.first(kinds::arrow_ball);
  if (!arrow) return;
  w.create(w.visit.deaths >= HintArrow::kAfterDeaths ? kinds::hintarrow : kinds::hintsector, arrow->x(), arrow->y());
}

}  // namespace carom
