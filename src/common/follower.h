// A follower of the level map's page scroller: it keeps its place on the
// screen while the mover slides the view, by standing at a fixed offset from
// the mover's x.
#pragma once

#include "runtime/world.h"

namespace carom {

class Follower {
 public:
  // At creation: the offset is the instance's x less the view's left edge.
  void take(const World& w, const Instance& self) { offset_ = self.x - w.view().left; }
  // Every frame update: x = offset + the mover's x (while a mover exists).
  void follow(World& w, Instance& self) const {
    if (!w.kinds().find("move")) return;
    if (const Instance* mover = w.first("move")) self.x = offset_ + mover->x;
  }
  double offset() const { return offset_; }

 private:
  double offset_ = 0;
};

}  // namespace carom
