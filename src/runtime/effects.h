// The game's feedback, drawn over each frame from the events of the last
// frames: a short trail behind the ball while it flies, a small flash where it
// bounces, a burst where it dies, a sparkle where a star is taken, a ring
// where the exit is reached, a glint as each star of the level-complete
// board lands, and a short fade over the first frames of a new scene.
//
// Every effect is a function of its event and its age: nothing here is kept
// from frame to frame, nothing is random, and nothing reaches back into the
// game. The same events give the same picture, in the window and in the
// runner's shots alike.
#pragma once

#include <functional>

#include "runtime/assets.h"
#include "runtime/events.h"
#include "runtime/platform.h"

namespace carom {

// The effects' pictures, sprites of the asset tables.
namespace effect_sprites {
inline constexpr SpriteName glow{"spr_fx_glow"};
inline constexpr SpriteName ring{"spr_fx_ring"};
inline constexpr SpriteName sparkle{"spr_fx_sparkle"};
inline constexpr SpriteName all[] = {glow, ring, sparkle};
}  // namespace effect_sprites

class Effects {
 public:
  // An effect whose picture is missing is left out (the game's data checks
  // that none is).
  explicit Effects(const Assets& assets);

  // Draws, onto a frame begun with `view`, the effects of the events that
  // happened before `frame`.
  void draw(Canvas& c, const EventLog& log, long frame, const View& view) const;

 private:
  void trail(Canvas& c, const EventLog& log, long frame) const;
  void flash(Canvas& c, const GameEvent& e, double age) const;
  void burst(Canvas& c, const GameEvent& e, double age) const;
  void sparkle(Canvas& c, const GameEvent& e, double age) const;
  void exit_ring(Canvas& c, const GameEvent& e, double age) const;
  void glint(Canvas& c, const GameEvent& e, double age) const;
  void fade(Canvas& c, const GameEvent& e, double age, const View& view) const;
  void dot(Canvas& c, const Sprite* s, Vec2 at, double diameter, double angle, double alpha, Colour tint) const;

  const Sprite* glow_;     // a soft round spot
  const Sprite* ring_;     // a thin soft ring
  const Sprite* sparkle_;  // a four-pointed glint
  mutable std::vector<const GameEvent*> trail_points_;  // room for trail()
};

// Passes every drawing call on to another canvas and, at the end of each
// frame, draws the effects over it first. `clock` tells the frame being drawn.
class EffectsCanvas final : public Canvas {
 public:
  EffectsCanvas(Canvas& inner, const Effects& effects, const EventLog& log, std::function<long()> clock)
      : inner_(inner), effects_(effects), log_(log), clock_(std::move(clock)) {}

  void scene(const std::string& name) override { inner_.scene(name); }
  void begin_frame(const View& view, int scene_width, int scene_height) override {
    view_ = view;
    inner_.begin_frame(view, scene_width, scene_height);
  }
  void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha, Colour blend) override {
    inner_.sprite(s, frame, x, y, xscale, yscale, angle, alpha, blend);
  }
  void text(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
            double alpha) override {
    inner_.text(font, text, x, y, colour, align, alpha);
  }
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override {
    inner_.rect(x1, y1, x2, y2, colour, alpha);
  }
  void end_frame() override {
    effects_.draw(inner_, log_, clock_(), view_);
    inner_.end_frame();
  }

 private:
  Canvas& inner_;
  const Effects& effects_;
  const EventLog& log_;
  std::function<long()> clock_;
  View view_;
};

}  // namespace carom
