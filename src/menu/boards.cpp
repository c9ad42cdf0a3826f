#include "menu/boards.h"

#include "common/fonts.h"
#include "common/texts.h"
#include "menu/kinds.h"

namespace carom {

namespace {

constexpr int kOpenDelay = 5;
constexpr int kBoardDepth = 1;
constexpr int kCloseDepth = -1;  // in front of the board
constexpr double kTitleY = 200;

// The board is 600 by 440 about the centre; its texts keep clear of its edges
// and of each other.
constexpr double kInside = 284;

constexpr BoardText kCreditTexts[] = {
    {"Lead Programmer", fonts::credits_big, colours::red, 0, -80, Align::center, {-kInside, -84, kInside, -32}},
    {"Orvan Teslik", fonts::menu, colours::black, 0, -30, Align::center, {-kInside, -32, kInside, 38}},
    {"Game Art/Design", fonts::credits_big, colours::red, 0, 40, Align::center, {-kInside, 38, kInside, 88}},
    {"Orvan Teslik", fonts::menu, colours::black, 0, 90, Align::center, {-kInside, 88, kInside, 200}},
};

// The second text starts with an empty line: its lines fall between and below
// the first's, whose two lines must leave room for it.
constexpr BoardText kInstructionTexts[] = {
    {"*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.", fonts::menu,
     colours::red, -260, -80, Align::left, {-kInside, -80, kInside, -16}},
    {"#*TOUCH THE SCREEN AND MOVE YOUR FINGER AROUND #TO AIM THE ARROW.#*THEN REMOVE YOUR FINGER AWAY TO SHOOT THE # "
     "BALL IN THAT DIRECTION.",
     fonts::menu, colours::black, -260, -40, Align::left, {-kInside, -40, kInside, 204}},
};

const Board kCredits{{760, 122}, kCreditTexts};
const Board kInstructions{{757, 125}, kInstructionTexts};

bool menu_live(World& w) { return w.exists(kinds::menuTitle); }

}  // namespace

const Board& credits_board() { return kCredits; }
const Board& instructions_board() { return kInstructions; }

bool BoardButton::can_press(World& w) { return !w.flags.overlay_open && menu_live(w); }

bool BoardButton::can_leave(World& w) { return menu_live(w); }

void BoardButton::act(World& w) {
  if (!menu_live(w)) return;  // a board title: the click was all
  w.set_draw_alpha(1);
  set_timer(0, kOpenDelay);
}

void BoardButton::on_timer(World& w, int timer) {
  if (timer == 0) open_board(w);
}

void BoardButton::open_board(World& w) {
  const double cx = w.scene_width() / 2.0, cy = w.scene_height() / 2.0;
  w.deactivate_all();
  w.create(kinds::hoverBoard, cx, cy)->depth = kBoardDepth;
  w.create(kinds::closeButton, board_.close.x, board_.close.y)->depth = kCloseDepth;
  auto* title = static_cast<BoardButton*>(w.create(kind_info(), cx, kTitleY));
  title->set_scale(kTitleScale);
  title->title_ = true;
}

void BoardButton::on_draw(World& w) {
  w.draw_self(*this);
  if (!w.exists(kinds::hoverBoard)) return;
  const double cx = w.scene_width() / 2.0, cy = w.scene_height() / 2.0;
  for (const BoardText& t : board_.texts) {
    w.draw_text(t.font.name, tr(w, t.text), cx + t.dx, cy + t.dy, t.colour, t.align,
                {cx + t.box.left, cy + t.box.top, cx + t.box.right, cy + t.box.bottom});
  }
}

}  // namespace carom
