// The effects drawn from the events: each lasts a short while and then
// leaves nothing behind, a trail never runs across a scene change, and a new
// scene fades in over its first frames only.
#include <gtest/gtest.h>

#include "runtime/effects.h"

namespace carom {
namespace {

// Counts what the effects draw.
struct Counts : Canvas {
  // Totals for one Canvas. What is drawn, and where, is ignored; the tests ask only whether and
  // how often.
  int sprites = 0, rects = 0;
  // The alpha of the last rectangle drawn, by which the fade is measured.
  double rect_alpha = 0;
  void begin_frame(const View&, int, int) override {}
  void sprite(const Sprite&, int, double, double, double, double, double, double, Colour) override { ++sprites; }
  void text(const std::string&, const std::string&, double, double, Colour, Align, double) override {}
  void rect(double, double, double, double, Colour, double alpha) override {
    ++rects;
    rect_alpha = alpha;
  }
  void end_frame() override {}
};

Assets effect_sprites() {
  Assets a;
  for (const char* name : {"spr_fx_glow", "spr_fx_ring", "spr_fx_sparkle"}) {
    Sprite s;
    s.name = name;
    s.width = s.height = 32;
    a.sprites[name] = s;
  }
  return a;
}

// Builds new Effects and new Counts on each call, so the answer depends on the log and the frame
// alone. Tests may therefore ask for frames in any order, such as 71 and then 14.
Counts draw_at(const EventLog& log, long frame) {
  static const Assets assets = effect_sprites();
  Effects fx(assets);
  Counts c;
  View v;
  v.width = 720;
  v.height = 480;
  fx.draw(c, log, frame, v);
  return c;
}

// Adds each event under the frame it carries itself.
EventLog log_of(std::initializer_list<GameEvent> events) {
  EventLog log;
  for (const GameEvent& e : events) log.add({e}, e.frame);
  return log;
}

TEST(Effects, EachShowsFromTheFrameAfterItsEventForAShortWhileOnly) {
  for (EventKind kind : {EventKind::ball_moved, EventKind::bounce, EventKind::ball_died, EventKind::star_taken,
                         EventKind::level_complete, EventKind::board_star}) {
    const EventLog log = log_of({{kind, {300, 200}, 10, false}});
    EXPECT_EQ(draw_at(log, 10).sprites, 0) << static_cast<int>(kind) << ": not in the frame of its own step";
    EXPECT_GT(draw_at(log, 11).sprites, 0) << static_cast<int>(kind);
    EXPECT_EQ(draw_at(log, 11 + 60).sprites, 0) << static_cast<int>(kind) << ": over within a second";
    // A trail is left out here because the ball moves once only, in frame 10, and a ball that
    // stops loses its trail at once.
    if (kind != EventKind::ball_moved) {
      EXPECT_GT(draw_at(log, 14).sprites, 0) << static_cast<int>(kind);
    }
    // Rectangles belong to the fade, so without a scene change there are none.
    EXPECT_EQ(draw_at(log, 11).rects, 0);
  }
}

TEST(Effects, ABallThatStopsLeavesNoTrail) {
  EventLog log;
  // The ball is at x 107, 114, 121 and 128 in frames 1 to 4, and no move is logged for frame 5.
  for (long f = 1; f <= 4; ++f) log.add({{EventKind::ball_moved, {100.0 + 7 * f, 200}, f, false}}, f);
  EXPECT_GT(draw_at(log, 5).sprites, 0);
  EXPECT_EQ(draw_at(log, 6).sprites, 0) << "it stood still in frame 5: paused, or at the exit";
}

TEST(Effects, ATrailStopsAtASceneChangeAndTheNewSceneFadesIn) {
  EventLog log;
  for (long f = 1; f <= 4; ++f) log.add({{EventKind::ball_moved, {100.0 + 7 * f, 200}, f, false}}, f);
  // Shows that there is a trail to lose; without this, the zero after the scene change would prove
  // nothing.
  EXPECT_GT(draw_at(log, 5).sprites, 0);
  log.add({{EventKind::scene_changed, {}, 4, false}}, 4);
  const Counts first = draw_at(log, 5);
  EXPECT_EQ(first.sprites, 0) << "the old scene's trail";
  EXPECT_EQ(first.rects, 1);
  // The eighth frame of the fade, which began at frame 5.
  const Counts later = draw_at(log, 12);
  EXPECT_EQ(later.rects, 1);
  EXPECT_LT(later.rect_alpha, first.rect_alpha) << "fading";
  // Frame 21, so the fade covers frames 5 to 20 at most.
  EXPECT_EQ(draw_at(log, 5 + 16).rects, 0) << "the fade is over";
}

}  // namespace
}  // namespace carom
