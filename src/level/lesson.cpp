#include "level/lesson.h"

#include <cmath>

#include "common/fonts.h"
#include "common/sprite_names.h"
#include "common/texts.h"
#include "level/kinds.h"

namespace carom {

namespace {

constexpr const char* kLessonScene = "rm_level1";
// The fingertip's path: an arc round the arrow, from below the aim to above it.
constexpr double kRadius = 150, kFrom = -20, kTo = 25;  // pixels, degrees
constexpr int kFadeIn = 20, kDrag = 70, kHold = 20, kLetGo = 20;  // frames; the rest of the cycle is empty
constexpr double kTipScale = 0.45, kTipAlpha = 0.9;
constexpr double kTextBelow = 150;  // pixels below the arrow, near the foot of the level
constexpr double kTextRight = 280;  // the text's middle, right of the arrow

}  // namespace

bool lesson_learnt(World& w) {
  IniStore& ini = w.ini();
  ini.open(LessonCue::kFile);
  const bool learnt = ini.read(LessonCue::kSection, LessonCue::kFirstShot, 0) == 1;
  ini.close();
  return learnt;
}

void add_lesson(World& w) {
  if (w.scene_name() != kLessonScene || lesson_learnt(w)) return;
  if (const Instance* arrow = w.first(kinds::arrow_ball)) w.create(kinds::lessoncue, arrow->x(), arrow->y());
}

void LessonCue::on_create(World& w) {
  ring_ = w.assets().sprite(sprites::ring);
  phone_ = !is_desktop(w.system().os());
}

void LessonCue::on_update(World& w) {
  // The first shot ends the lesson, for good.
  if (w.exists(kinds::ball)) {
    IniStore& ini = w.ini();
    ini.open(kFile);
    ini.write(kSection, kFirstShot, 1);
    ini.close();
    w.destroy(*this);
    return;
  }
  if (!w.flags.level_frozen) advance();
}

LessonCue::Tip LessonCue::tip() const {
  const auto on_arc = [&](double k) {
    const double a = deg_to_rad(kFrom + (kTo - kFrom) * k);
    return Vec2{x() + std::cos(a) * kRadius, y() - std::sin(a) * kRadius};
  };
  const int f = frames_;
  if (f < kFadeIn) return {on_arc(0), kTipAlpha * f / kFadeIn, kTipScale};
  if (f < kFadeIn + kDrag) {
    const double k = static_cast<double>(f - kFadeIn) / kDrag;
    return {on_arc((1 - std::cos(k * 3.14159265358979)) / 2), kTipAlpha, kTipScale};  // eased
  }
  if (f < kFadeIn + kDrag + kHold) return {on_arc(1), kTipAlpha, kTipScale};
  if (f < kFadeIn + kDrag + kHold + kLetGo) {
    // Let go: the fingertip lifts, growing and fading.
    const double k = static_cast<double>(f - kFadeIn - kDrag - kHold) / kLetGo;
    return {on_arc(1), kTipAlpha * (1 - k), kTipScale * (1 + k)};
  }
  return {on_arc(0), 0, kTipScale};
}

void LessonCue::on_draw(World& w) {
  // Not over the pause menu or the level-complete board.
  if (w.flags.level_frozen) return;
  const Tip t = tip();
  if (ring_ && t.alpha > 0) w.draw_sprite(*ring_, 0, t.at, t.scale, t.scale, 0, t.alpha);
  // Each line within the view, the first above the second's place.
  const View& v = w.view();
  constexpr double kMargin = 8, kFineBelow = 28;
  const double cx = x() + kTextRight, top = y() + kTextBelow;
  const double l = v.left + kMargin, r = v.left + v.width - kMargin, b = v.top + v.height - kMargin;
  w.draw_text(fonts::small.name, tr(w, kText), cx, top, colours::white, Align::center,
              {l, top, r, phone_ ? top + kFineBelow : b});
  if (phone_) {
    w.draw_text(fonts::menu.name, tr(w, kFineText), cx, top + kFineBelow, colours::white, Align::center,
                {l, top + kFineBelow, r, b});
  }
}

}  // namespace carom
