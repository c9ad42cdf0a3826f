/*
 * Draws a picture and, outside English, writes translated words over its wordless twin. Places
 * given in picture pixels become scene places through the instance's position and scale, and each
 * word is drawn twice, shadow first.
 */
#include "common/painted_word.h"

#include <string>

#include "common/texts.h"
#include "runtime/world.h"

namespace carom {

void draw_with_words(World& w, const Instance& in, std::span<const PaintedWord> words) {
  const Sprite* painted = in.sprite();
  const Sprite* plain = painted ? w.assets().sprite(painted->name + "_plain") : nullptr;
  // Without a twin the painted picture stays, as words written over it would cover the English
  // ones.
  if (w.prefs.language == "en" || !plain) {
    w.draw_self(in);
    return;
  }
  w.draw_sprite(*plain, in.sprite_frame(), {in.x(), in.y()}, in.xscale(), in.yscale(), in.angle(), 1);
  // The words keep their size while the button grows or shrinks under a
  // finger; their place follows it.
  auto scene = [&](double px, double py) {
    // With the origin at 100, the instance at 300 and a scale of 1.2, picture x 150 lands at 300 +
    // 50 × 1.2 = 360.
    return Vec2{in.x() + (px - plain->origin.x) * in.xscale(), in.y() + (py - plain->origin.y) * in.yscale()};
  };
  constexpr Colour kShadow{0, 0, 0};
  constexpr double kShadowAlpha = 0.3, kShadowDown = 2;
  for (const PaintedWord& word : words) {
    const Vec2 a = scene(word.box.left, word.box.top), b = scene(word.box.right, word.box.bottom);
    const Vec2 at = scene(word.x, word.y);
    const std::string text = tr(w, word.english);
    const double x = at.x, y = at.y;
    const TextBox box{a.x, a.y, b.x, b.y};
    const double alpha = w.draw_alpha();
    // Scales the opacity already set, so the shadow fades along with the word.
    w.set_draw_alpha(alpha * kShadowAlpha);
    w.draw_text(word.font.name, text, x, y + kShadowDown, kShadow, Align::center,
                {box.left, box.top + kShadowDown, box.right, box.bottom + kShadowDown});
    w.set_draw_alpha(alpha);
    w.draw_text(word.font.name, text, x, y, word.colour, Align::center, box);
  }
}

}  // namespace carom
