// What happened in a frame, and to whom, for those who show it or watch it:
// the world collects the events its instances publish during a step and
// hands them over when the step is done. Events never feed back into the
// game; the renderer's effects (a trail, a burst, a sparkle, a fade) are
// drawn from them, and the level solver tells a shot's outcome by them.
#pragma once

#include <deque>
#include <vector>

#include "runtime/geometry.h"

namespace carom {

enum class EventKind {
  ball_launched,   // a ball was made and flies from here
  ball_moved,      // the flying ball stands here this frame
  bounce,          // the ball bounced off a solid here
  ball_died,       // the ball met a hazard here; the level starts again
  star_taken,      // a collectible was taken here
  level_complete,  // the ball reached the exit here
  board_star,      // a star of the level-complete board landed here
  scene_changed,   // a new scene was entered (also a restart); `at` is (0, 0)
};

struct GameEvent {
  EventKind kind;
  Vec2 at;       // scene coordinates
  long frame;    // the frame in which it happened
  bool restart;  // scene_changed: the same scene entered again
  int subject = 0;  // the id of the instance it happened to (the ball, the star); 0: none (a scene change)
  int star = 0;     // star_taken: which of the level's stars, 1 or 2; board_star: its place on the board
};

// The events of the last frames, oldest first. A front end keeps one and
// gives it to the world, which adds each step's events at the end of the step.
class EventLog {
 public:
  // Events older than this many frames are forgotten.
  static constexpr long kKeepFrames = 90;

  void add(const std::vector<GameEvent>& step_events, long frame) {
    for (const GameEvent& e : step_events) events_.push_back(e);
    while (!events_.empty() && events_.front().frame < frame - kKeepFrames) events_.pop_front();
  }
  const std::deque<GameEvent>& events() const { return events_; }
  void clear() { events_.clear(); }

 private:
  std::deque<GameEvent> events_;
};

}  // namespace carom
