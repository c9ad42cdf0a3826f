#include "runtime/effects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace carom {

namespace {

// How long each effect lasts, in frames.
constexpr double kTrailFrames = 9;
constexpr double kFlashFrames = 12;
constexpr double kBurstFrames = 40;
constexpr double kSparkleFrames = 30;
constexpr double kExitRingFrames = 24;
constexpr double kGlintFrames = 18;
constexpr double kFadeFrames = 16;         // into another scene
constexpr double kRestartFadeFrames = 12;  // the same scene again
constexpr double kStillFrames = 10;        // a mark, with reduced motion

constexpr Colour kTrailTint{255, 214, 150};
constexpr Colour kFlashTint{255, 255, 255};
constexpr Colour kBurstHot{255, 206, 140};
constexpr Colour kBurstEmber{255, 96, 64};
constexpr Colour kGold{255, 222, 96};
constexpr Colour kPaleGold{255, 246, 200};

double lasting(EventKind k, bool restart) {
  switch (k) {
    case EventKind::ball_launched: return 0;
    case EventKind::ball_moved: return kTrailFrames;
    case EventKind::bounce: return kFlashFrames;
    case EventKind::ball_died: return kBurstFrames;
    case EventKind::star_taken: return kSparkleFrames;
    case EventKind::level_complete: return kExitRingFrames;
    case EventKind::board_star: return kGlintFrames;
    case EventKind::scene_changed: return restart ? kRestartFadeFrames : kFadeFrames;
  }
  return 0;
}

// Numbers in [0, 1) fixed by an event and a particle's index: the effects
// look lively without drawing on the game's random numbers. The event's part
// of the mix is made once for all its particles.
class Scatter {
 public:
  explicit Scatter(const GameEvent& e)
      : base_((static_cast<uint64_t>(e.frame) * 0x9E3779B97F4A7C15ull) ^
              (static_cast<uint64_t>(std::llround(e.at.x * 8)) * 0xBF58476D1CE4E5B9ull) ^
              (static_cast<uint64_t>(std::llround(e.at.y * 8)) * 0x94D049BB133111EBull)) {}
  double operator()(int i, int salt) const {
    uint64_t h = base_ + static_cast<uint64_t>(i) * 0x2545F4914F6CDD1Dull + static_cast<uint64_t>(salt);
    h ^= h >> 31;
    h *= 0xD6E8FEB86659FD93ull;
    h ^= h >> 32;
    return static_cast<double>(h % 1000003) / 1000003.0;
  }

 private:
  uint64_t base_;
};

double ease_out(double t) { return 1 - (1 - t) * (1 - t); }

Vec2 along(Vec2 from, double degrees, double distance) {
  const double a = deg_to_rad(degrees);
  return {from.x + std::cos(a) * distance, from.y - std::sin(a) * distance};
}

}  // namespace

Effects::Effects(const Assets& assets)
    : glow_(assets.sprite(effect_sprites::glow)),
      ring_(assets.sprite(effect_sprites::ring)),
      sparkle_(assets.sprite(effect_sprites::sparkle)) {}

void Effects::dot(Canvas& c, const Sprite* s, Vec2 at, double diameter, double angle, double alpha,
                  Colour tint) const {
  if (!s || alpha <= 0 || diameter <= 0) return;
  const double scale = diameter / s->width;
  c.sprite(*s, 0, at.x, at.y, scale, scale, angle, std::min(alpha, 1.0), tint);
}

void Effects::draw(Canvas& c, const EventLog& log, long frame, const View& view, bool reduced) const {
  if (reduced) {
    still_marks(c, log, frame);
    return;
  }
  trail(c, log, frame);
  // The newest scene change fades; the scene's other effects are drawn over it.
  const GameEvent* change = nullptr;
  for (const GameEvent& e : log.events()) {
    if (e.frame >= frame) break;
    if (e.kind == EventKind::scene_changed) change = &e;
  }
  if (change) fade(c, *change, static_cast<double>(frame - change->frame - 1), view);
  for (const GameEvent& e : log.events()) {
    if (e.frame >= frame) break;
    // The first frame that can show an event is the one after its step: age 0.
    const double age = static_cast<double>(frame - e.frame - 1);
    if (age >= lasting(e.kind, e.restart)) continue;
    switch (e.kind) {
      case EventKind::bounce: flash(c, e, age); break;
      case EventKind::ball_died: burst(c, e, age); break;
      case EventKind::star_taken: sparkle(c, e, age); break;
      case EventKind::level_complete: exit_ring(c, e, age); break;
      case EventKind::board_star: glint(c, e, age); break;
      case EventKind::ball_launched:
      case EventKind::ball_moved:
      case EventKind::scene_changed: break;
    }
  }
}

void Effects::still_marks(Canvas& c, const EventLog& log, long frame) const {
  for (const GameEvent& e : log.events()) {
    if (e.frame >= frame) break;
    const double age = static_cast<double>(frame - e.frame - 1);
    if (age >= kStillFrames) continue;
    // The same picture in every frame of its short life: nothing grows,
    // turns, flies or fades.
    switch (e.kind) {
      case EventKind::ball_died:
        dot(c, glow_, e.at, 64, 0, 0.8, kBurstHot);
        dot(c, ring_, e.at, 72, 0, 0.8, kBurstEmber);
        break;
      case EventKind::star_taken:
      case EventKind::board_star:
        dot(c, glow_, e.at, 56, 0, 0.5, kGold);
        dot(c, sparkle_, e.at, 60, 0, 0.9, kPaleGold);
        break;
      case EventKind::bounce: dot(c, ring_, e.at, 30, 0, 0.6, kFlashTint); break;
      case EventKind::level_complete: dot(c, ring_, e.at, 80, 0, 0.7, kGold); break;
      case EventKind::ball_launched:
      case EventKind::ball_moved:
      case EventKind::scene_changed: break;
    }
  }
}

void Effects::trail(Canvas& c, const EventLog& log, long frame) const {
  // The ball's places in the last frames of this scene, oldest first (in a
  // list kept from frame to frame, so that drawing borrows no memory).
  std::vector<const GameEvent*>& points = trail_points_;
  points.clear();
  for (const GameEvent& e : log.events()) {
    if (e.frame >= frame) break;
    if (e.kind == EventKind::scene_changed) points.clear();
    if (e.kind == EventKind::ball_moved && frame - e.frame - 1 < kTrailFrames) points.push_back(&e);
  }
  // A ball that stands still (paused, won) leaves no trail.
  if (points.empty() || points.back()->frame != frame - 1) return;
  constexpr double kStep = 2.5;  // pixels between the trail's spots
  for (size_t i = 0; i < points.size(); ++i) {
    const GameEvent& e = *points[i];
    const GameEvent& next = i + 1 < points.size() ? *points[i + 1] : e;
    const Vec2 d = next.at - e.at;
    const double length = std::hypot(d.x, d.y);
    // A jump (a new ball) is not a path.
    const int spots = length > 0 && length < 40 ? std::max(1, static_cast<int>(length / kStep)) : 1;
    for (int s = 0; s < spots; ++s) {
      const double f = static_cast<double>(s) / spots;
      const double age = static_cast<double>(frame - e.frame - 1) - f * static_cast<double>(next.frame - e.frame);
      const double life = std::clamp(1 - (age + 1) / (kTrailFrames + 1), 0.0, 1.0);
      dot(c, glow_, e.at + d * f, 26 * (0.35 + 0.65 * life), 0, 0.42 * life, kTrailTint);
    }
  }
}

void Effects::flash(Canvas& c, const GameEvent& e, double age) const {
  const double t = age / kFlashFrames;
  dot(c, ring_, e.at, 22 + 30 * ease_out(t), 0, 0.75 * (1 - t), kFlashTint);
  dot(c, glow_, e.at, 34 * (1 - 0.5 * t), 0, 0.55 * (1 - t) * (1 - t), kFlashTint);
}

void Effects::burst(Canvas& c, const GameEvent& e, double age) const {
  const double t = age / kBurstFrames;
  // A bright pop and a shock ring, quick.
  if (age < 12) dot(c, glow_, e.at, 90 - 4 * age, 0, 0.9 * (1 - age / 12), kBurstHot);
  if (age < 22) dot(c, ring_, e.at, 24 + 110 * ease_out(age / 22), 0, 0.85 * (1 - age / 22), kBurstEmber);
  // Embers flying out and slowing down, the hot ones in front.
  constexpr int kEmbers = 22;
  const Scatter scatter(e);
  const double out = 1 - std::exp(-age / 8);  // how far out the embers have flown
  for (int i = 0; i < kEmbers; ++i) {
    const double life = 1 - t * (0.7 + 0.5 * scatter(i, 3));
    if (life <= 0) continue;
    const double dir = 360.0 * i / kEmbers + 12 * scatter(i, 1);
    const bool hot = i % 3 == 0;
    const double reach = (hot ? 60 : 44) + 40 * scatter(i, 2);
    const Vec2 at = along(e.at, dir, reach * out);
    dot(c, glow_, at, (hot ? 16 : 13) + 12 * life, 0, life, hot ? kBurstHot : kBurstEmber);
  }
}

void Effects::sparkle(Canvas& c, const GameEvent& e, double age) const {
  const double t = age / kSparkleFrames;
  const double grow = t < 0.3 ? ease_out(t / 0.3) : 1.0;
  dot(c, glow_, e.at, 56 * grow, 0, 0.5 * (1 - t), kGold);
  dot(c, sparkle_, e.at, 60 * grow * (1 - 0.3 * t), 4 * age, 1 - t * t, kPaleGold);
  constexpr int kGlints = 8;
  const Scatter scatter(e);
  for (int i = 0; i < kGlints; ++i) {
    const double dir = 45.0 * i + 20 * scatter(i, 4);
    const Vec2 at = along(e.at, dir, 40 * ease_out(t) + 6);
    dot(c, sparkle_, at, 14 * (1 - t), 6 * age, 1 - t, kGold);
  }
}

void Effects::exit_ring(Canvas& c, const GameEvent& e, double age) const {
  const double t = age / kExitRingFrames;
  dot(c, ring_, e.at, 30 + 100 * ease_out(t), 0, 0.8 * (1 - t), kGold);
  dot(c, glow_, e.at, 70 * (1 - t), 0, 0.6 * (1 - t), kPaleGold);
}

void Effects::glint(Canvas& c, const GameEvent& e, double age) const {
  const double t = age / kGlintFrames;
  dot(c, sparkle_, e.at, 70 + 50 * ease_out(t), 3 * age, 0.9 * (1 - t), kPaleGold);
  dot(c, ring_, e.at, 40 + 70 * ease_out(t), 0, 0.6 * (1 - t), kGold);
}

void Effects::fade(Canvas& c, const GameEvent& e, double age, const View& view) const {
  const double frames = e.restart ? kRestartFadeFrames : kFadeFrames;
  if (age >= frames) return;
  const double from = e.restart ? 0.5 : 0.9;
  const double left = 1 - age / frames;
  c.rect(view.left, view.top, view.left + view.width, view.top + view.height, colours::black, from * left * left);
}

}  // namespace carom
