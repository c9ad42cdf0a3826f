#include "menu/boards.h"

#include "common/fonts.h"
#include "menu/kinds.h"

namespace carom {

namespace {

constexpr int kOpenDelay = 5;
constexpr int kBoardDepth = 1;
constexpr int kCloseDepth = -1;  // in front of the board
constexpr double kTitleY = 200;

constexpr BoardText kCreditTexts[] = {
    {"Lead Programmer", fonts::credits_big, colours::red, 0, -80, Align::center},
    {"Orvan Teslik", fonts::menu, colours::black, 0, -30, Align::center},
    {"Game Art/Design", fonts::credits_big, colours::red, 0, 40, Align::center},
    {"Orvan Teslik", fonts::menu, colours::black, 0, 90, Align::center},
};

constexpr BoardText kInstructionTexts[] = {
    {"*THE OBJECTIVE OF THE GAME IS TO GET THE BALL #ACROSS THE SCREEN TO THE OTHER END OF THE LEVEL.", fonts::menu,
     colours::red, -260, -80, Align::left},
    {"#*TOUCH THE SCREEN AND MOVE YOUR FINGER AROUND #TO AIM THE ARROW.#*THEN REMOVE YOUR FINGER AWAY TO SHOOT THE # "
     "BALL IN THAT DIRECTION.",
     fonts::menu, colours::black, -260, -40, Align::left},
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
  for (const BoardText& t : board_.texts) w.draw_text(t.font.name, t.text, cx + t.dx, cy + t.dy, t.colour, t.align);
}

}  // namespace carom
