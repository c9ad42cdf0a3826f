// A follower keeps its place on the screen while another instance, its
// leader, slides the view: it stands at a fixed offset from the leader's x.
// The level map's arrows and home button follow the page scroller's mover.
#pragma once

#include <optional>

#include "runtime/world.h"

namespace carom {

class Follower {
 public:
  // At creation: the offset is the instance's x less the view's left edge.
  void take(const World& w, const Instance& self, KindId leader) {
    offset_ = self.x() - w.view().left;
    leader_ = leader;
  }
  // Every frame update: x = offset + the leader's x (while a leader exists).
  void follow(World& w, Instance& self) const {
    if (!leader_) return;
    if (const Instance* leader = w.first(*leader_)) self.set_x(offset_ + leader->x());
  }
  double offset() const { return offset_; }

 private:
  double offset_ = 0;
  std::optional<KindId> leader_;
};

}  // namespace carom
