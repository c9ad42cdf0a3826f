// Whether the player is with the game. While the game is away (its window
// unfocused, hidden or minimised; its page hidden; the runner's `focus lost`)
// no frame runs, as a phone suspends an app: the game hears of the loss
// first, in one more frame (a level in play pauses itself), and then rests
// until it is back, where it goes on as it was. Every front end asks here
// before each frame it runs, so none can step a frame while the game is away.
#pragma once

#include "runtime/world.h"

namespace carom {

class Presence {
 public:
  // What the next frame is.
  enum class Next {
    run,   // an ordinary frame
    back,  // the first frame after a rest (a paced loop starts its clock again)
    last,  // the game has just gone away: it is told, and this frame runs
    none   // the game is away and has been told: no frame runs
  };

  // The player left or came back; the game hears of it at the next frame.
  void set_away(bool away);
  bool away() const { return away_; }
  // Away and told: nothing of the game moves until it is back.
  bool resting() const { return away_ && told_; }
  // Asked once before each frame a front end would run; when the game has
  // just gone away, tells the world (the frame that follows hears of it).
  Next next(World& world);
  // Whether a frame may run now: next() without the kind of frame.
  bool may_run(World& world) { return next(world) != Next::none; }

 private:
  bool away_ = false;
  bool told_ = false;  // the game has heard of this absence
  bool back_ = false;  // it came back from a rest and no frame has run since
};

}  // namespace carom
