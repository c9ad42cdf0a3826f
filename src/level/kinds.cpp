#include "app/kinds.h"
#include "level/aiming.h"
#include "level/ball.h"
#include "level/collectibles.h"
#include "level/completion.h"
#include "level/hint.h"
#include "level/hazards.h"
#include "level/level_frame.h"
#include "level/pause.h"
#include "level/pause_parts.h"
#include "level/retry.h"
#include "progress/progress.h"

namespace carom {

namespace {

// Drawing depths: the level, then the pause button over it, then the dimmer,
// the boards and, on top, their buttons and stars.
constexpr int kLevelDepth = 0;
constexpr int kBallDepth = -1;
constexpr int kPauseButtonDepth = -10;
constexpr int kDimmerDepth = -100;
constexpr int kBoardDepth = -110;
constexpr int kBoardPartDepth = -120;

// A level never starts frozen, however it was left or restarted: a lethal
// contact in the frame the exit is reached, or a pause in the frames before a
// button's scene change, would otherwise bring it back with `pause2` at 1,
// where it can be neither launched nor paused.
void unfreeze_level_on_entry(World& w) {
  if (progress::level_number(w.scene_name())) w.flags.pause2 = 0;
}

}  // namespace

void register_level_kinds(Registry& r) {
  // Aiming and the ball.
  r.add<ArrowBall>("arrow_ball", {.sprite = "spr_arrow_ball", .depth = kBallDepth});
  r.add<Touch>("touch");
  r.add<Ball>("ball", {.sprite = "spr_ball", .depth = kBallDepth, .contacts = ball_contacts()});

  // The frame of a level.
  r.add<WhiteBar>("whitebar", {.sprite = "spr_whitebar", .depth = kLevelDepth});
  r.add<WhiteBar2>("whitebar2", {.sprite = "spr_whitebar2", .depth = kLevelDepth});
  r.add<ExitBar>("exitbar", {.sprite = "spr_exitbar", .depth = kLevelDepth});
  r.add<BlackBar>("blackbar", {.sprite = "spr_blackbar", .depth = kLevelDepth});
  r.add<BounceBrick>("bounce_brick", {.sprite = "spr_bounce_brick", .depth = kLevelDepth});

  // Hazards.
  r.add<KillBrick>("kill_brick", {.sprite = "spr_kill_brick", .depth = kLevelDepth, .role = "brick"});
  r.add<Heli>("heli", {.sprite = "spr_heli", .depth = kLevelDepth});
  r.add<Circle>("circle", {.sprite = "spr_circle", .depth = kLevelDepth});
  r.add<SkullJaw>("skull_jaw", {.sprite = "spr_skull_jaw", .depth = kLevelDepth});
  r.add<StaticHazard>("static_hazard", {.sprite = "spr_static_hazard", .depth = kLevelDepth});
  r.add<Magic>("magic", {.sprite = "spr_magic", .depth = kLevelDepth});

  // Collectibles.
  r.add<Collection1>("collection1", {.sprite = "spr_collection1", .depth = kLevelDepth, .contacts = {"ball"}});
  r.add<Collection2>("collection2", {.sprite = "spr_collection2", .depth = kLevelDepth, .contacts = {"ball"}});

  // The level-complete board.
  r.add<LevelCompleteMenu>("LevelCompleteMenu", {.sprite = "spr_LevelCompleteMenu", .depth = kBoardDepth});
  r.add<BoardStarBig>("BoardStarBig", {.sprite = "spr_BoardStarBig", .depth = kBoardPartDepth});
  r.add<BoardStarSmall>("BoardStarSmall", {.sprite = "spr_BoardStarSmall", .depth = kBoardPartDepth});
  r.add<ButtonLevels>("ButtonLevels", {.sprite = "spr_ButtonLevels", .depth = kBoardPartDepth});
  r.add<RestartLevelButton>("restart", {.sprite = "spr_restart", .depth = kBoardPartDepth});
  r.add<ButtonNextLevel>("ButtonNextLevel", {.sprite = "spr_ButtonNextLevel", .depth = kBoardPartDepth});

  // The pause menu.
  r.add<PauseButton>("pausebutton", {.sprite = "spr_pausebutton", .depth = kPauseButtonDepth});
  r.add<BlackScreen>("blackscreen", {.depth = kDimmerDepth});
  r.add<PauseMenu>("pausemenu", {.sprite = "spr_pausemenu", .depth = kBoardDepth});
  r.add<ResumeButton>("resumebutton", {.sprite = "spr_resumebutton", .depth = kBoardPartDepth});
  r.add<RestartButton>("restartbutton", {.sprite = "spr_restartbutton", .depth = kBoardPartDepth});
  r.add<HomeButton>("homebutton", {.sprite = "spr_homebutton", .depth = kBoardPartDepth});

  // Quick restart and the level's number.
  r.add<RetryButton>("retrybutton", {.sprite = "spr_retrybutton", .depth = kPauseButtonDepth});
  r.add<LevelNumber>("levelnumber", {.depth = kPauseButtonDepth});
  // The ghost of a winning shot, under the arrow.
  r.add<HintArrow>("hintarrow", {.sprite = "spr_arrow_ball", .depth = kLevelDepth});

  r.add_entry_hook(unfreeze_level_on_entry);
  r.add_entry_hook(start_level_visit);
  r.add_ready_hook(add_level_controls);
  r.add_ready_hook(add_hint);
}

}  // namespace carom
