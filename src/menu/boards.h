// The credits and instructions boards. Each of the two menu buttons opens its
// board 5 frames after a release: the whole menu is deactivated, and a board,
// a close button and a board title (a second, smaller instance of the
// button's own kind, which draws the board's texts) are put over it.
#pragma once

#include <span>

#include "common/button.h"
#include "common/fonts.h"
#include "runtime/geometry.h"

namespace carom {

struct BoardText {
  const char* text;
  FontName font;
  Colour colour;
  double dx, dy;  // from the scene centre
  Align align;
  TextBox box;    // where it stays, from the scene centre
};

struct Board {
  Vec2 close;  // where its close button stands
  std::span<const BoardText> texts;
};

const Board& credits_board();
const Board& instructions_board();

// The credits or instructions button, on the menu or as a board title. The
// menu is live while its title is active: only then does the button enlarge,
// shrink back and open its board; a release while the settings overlay is
// open does nothing at all, and on a board title it only clicks.
class BoardButton : public PushButton {
 public:
  explicit BoardButton(const Board& board) : board_(board) {}
  void on_timer(World& w, int timer) override;
  void on_draw(World& w) override;

 protected:
  bool can_press(World& w) override;
  bool can_leave(World& w) override;
  bool can_release(World& w) override { return !w.flags.overlay_open; }
  double rest_scale() const override { return title_ ? kTitleScale : 1.0; }
  void act(World& w) override;

 private:
  static constexpr double kTitleScale = 0.7;
  void open_board(World& w);

  const Board& board_;
  bool title_ = false;  // the board title, not the menu's button
};

class CreditButton final : public BoardButton {
 public:
  CreditButton() : BoardButton(credits_board()) {}
};

class InstructButton final : public BoardButton {
 public:
  InstructButton() : BoardButton(instructions_board()) {}
};

// The board under the texts; no behaviour of its own.
class HoverBoard final : public Instance {};

}  // namespace carom
