// Buttons and notices whose pictures have their words painted in (PLAY,
// Resume, Restart, the reset notice). In English the picture is drawn as
// painted; in another language its wordless twin (the same picture without
// the words, "<sprite>_plain") is drawn and the words are written over it in
// the player's language, each kept inside its part of the picture.
#pragma once

#include <span>

#include "common/fonts.h"
#include "runtime/platform.h"

namespace carom {

class Instance;
class World;

struct PaintedWord {
  const char* english;
  FontName font;
  Colour colour;
  // In the picture's own pixels from its top left corner: where the text's
  // top middle stands, and its part of the picture.
  double x, y;
  TextBox box;
};

// Draws the instance's picture with its words in the player's language.
void draw_with_words(World& w, const Instance& in, std::span<const PaintedWord> words);

}  // namespace carom
