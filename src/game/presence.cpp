#include "game/presence.h"

namespace carom {

void Presence::set_away(bool away) {
  // Coming back ends the absence at once: a new one is told anew.
  if (away_ && !away && told_) {
    told_ = false;
    back_ = true;
  }
  away_ = away;
}

Presence::Next Presence::next(World& world) {
  if (!away_) {
    if (!back_) return Next::run;
    back_ = false;
    return Next::back;
  }
  if (told_) return Next::none;
  world.push_focus_lost();
  told_ = true;
  back_ = false;
  return Next::last;
}

}  // namespace carom
