#include "level/kinds.h"

#include "common/kinds.h"
#include "level/aiming.h"
#include "level/ball.h"
#include "level/collectibles.h"
#include "level/completion.h"
#include "level/hint.h"
#include "level/lesson.h"
#include "level/hazards.h"
#include "level/level_frame.h"
#include "level/pause.h"
#include "level/retry.h"
#include "progress/progress.h"

namespace carom {

namespace {

// Drawing depths: the level, then the pause button over it, then the dimmer,
// the boards and, on top, their buttons and stars (common/kinds.h).
constexpr int kLevelDepth = 0;
constexpr int kBallDepth = -1;
constexpr int kPauseButtonDepth = -10;

// A level never starts frozen, however it was left or restarted: a lethal
// contact in the frame the exit is reached, or a pause in the frames before a
// button's scene change, would otherwise bring it back still frozen,
// where it can be neither launched nor paused.
void unfreeze_level_on_entry(World& w) {
  if (progress::level_number(w.scene_name()) || w.scene_name() == progress::kMadeScene) w.flags.level_frozen = false;
}

}  // namespace

void register_level_kinds(Registry& r) {
  // Aiming and the ball.
  r.add<ArrowBall>(kinds::arrow_ball, {.sprite = "spr_arrow_ball", .depth = kBallDepth});
  r.add<Touch>(kinds::touch);
  r.add<Ball>(kinds::ball, {.sprite = "spr_ball", .depth = kBallDepth, .contacts = ball_contacts()});

  // The frame of a level.
  r.add<WhiteBar>(kinds::whitebar, {.sprite = "spr_whitebar", .depth = kLevelDepth});
  r.add<WhiteBar2>(kinds::whitebar2, {.sprite = "spr_whitebar2", .depth = kLevelDepth});
  r.add<ExitBar>(kinds::exitbar, {.sprite = "spr_exitbar", .depth = kLevelDepth});
  r.add<BlackBar>(kinds::blackbar, {.sprite = "spr_blackbar", .depth = kLevelDepth});
  r.add<BounceBrick>(kinds::bounce_brick, {.sprite = "spr_bounce_brick", .depth = kLevelDepth});

  // Hazards.
  r.add<KillBrick>(kinds::kill_brick, {.sprite = "spr_kill_brick", .depth = kLevelDepth, .role = "brick"});
  r.add<Heli>(kinds::heli, {.sprite = "spr_heli", .depth = kLevelDepth});
  r.add<Circle>(kinds::circle, {.sprite = "spr_circle", .depth = kLevelDepth});
  r.add<SkullJaw>(kinds::skull_jaw, {.sprite = "spr_skull_jaw", .depth = kLevelDepth});
  r.add<StaticHazard>(kinds::static_hazard, {.sprite = "spr_static_hazard", .depth = kLevelDepth});
  r.add<Magic>(kinds::magic, {.sprite = "spr_magic", .depth = kLevelDepth});

  // Collectibles.
  r.add<Collection1>(kinds::collection1, {.sprite = "spr_collection1", .depth = kLevelDepth, .contacts = {kinds::ball}});
  r.add<Collection2>(kinds::collection2, {.sprite = "spr_collection2", .depth = kLevelDepth, .contacts = {kinds::ball}});

  // The level-complete board.
  r.add<LevelCompleteMenu>(kinds::LevelCompleteMenu, {.sprite = "spr_LevelCompleteMenu", .depth = kBoardDepth});
  r.add<BoardStarBig>(kinds::BoardStarBig, {.sprite = "spr_BoardStarBig", .depth = kBoardPartDepth});
  r.add<BoardStarSmall>(kinds::BoardStarSmall, {.sprite = "spr_BoardStarSmall", .depth = kBoardPartDepth});
  r.add<ButtonLevels>(kinds::ButtonLevels, {.sprite = "spr_ButtonLevels", .depth = kBoardPartDepth});
  r.add<RestartLevelButton>(kinds::restart, {.sprite = "spr_restart", .depth = kBoardPartDepth});
  r.add<ButtonNextLevel>(kinds::ButtonNextLevel, {.sprite = "spr_ButtonNextLevel", .depth = kBoardPartDepth});
  r.add<RecordNotice>(kinds::recordnotice, {.depth = kBoardPartDepth});
  r.add<WatchButton>(kinds::watchbutton, {.sprite = "spr_watchbutton", .depth = kBoardPartDepth});

  // The pause menu.
  r.add<PauseButton>(kinds::pausebutton, {.sprite = "spr_pausebutton", .depth = kPauseButtonDepth});
  r.add<ResumeButton>(kinds::resumebutton, {.sprite = "spr_resumebutton", .depth = kBoardPartDepth});
  r.add<RestartButton>(kinds::restartbutton, {.sprite = "spr_restartbutton", .depth = kBoardPartDepth});

  // Quick restart and the level's number.
  r.add<RetryButton>(kinds::retrybutton, {.sprite = "spr_retrybutton", .depth = kPauseButtonDepth});
  r.add<LevelNumber>(kinds::levelnumber, {.depth = kPauseButtonDepth});
  // The ghost of a winning shot, under the arrow.
  r.add<HintArrow>(kinds::hintarrow, {.sprite = "spr_arrow_ball", .depth = kLevelDepth});
  r.add<HintSector>(kinds::hintsector, {.depth = kLevelDepth});
  r.add<LessonCue>(kinds::lessoncue, {.depth = kLevelDepth});

  r.add_entry_hook(unfreeze_level_on_entry);
  r.add_entry_hook(start_level_visit);
  r.add_ready_hook(add_level_controls);
  r.add_ready_hook(add_hint);
  r.add_ready_hook(add_lesson);
}

}  // namespace carom
