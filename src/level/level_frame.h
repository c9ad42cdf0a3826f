// The frame of a level: the top and bottom bars and the exit bar, which move
// to the edges of the fitted view when they are made; the left bar, which
// starts the music; and the bounce brick, which reloads the collectible flags.
#pragma once

#include "runtime/world.h"

namespace carom {

class WhiteBar final : public Instance {  // top bar
 public:
  void on_create(World& w) override;
  bool same_course(const WhiteBar&) const { return true; }  // it keeps nothing of its own
};

class WhiteBar2 final : public Instance {  // bottom bar
 public:
  void on_create(World& w) override;
  bool same_course(const WhiteBar2&) const { return true; }  // it keeps nothing of its own
};

class ExitBar final : public Instance {  // the exit, at the right edge
 public:
  void on_create(World& w) override;
  bool same_course(const ExitBar&) const { return true; }  // it keeps nothing of its own
};

// The left bar. 20 frames in, it starts the music unless it is already
// playing, so the music runs on through restarts.
class BlackBar final : public Instance {
 public:
  void on_create(World& w) override;
  void on_timer(World& w, int timer) override;
  bool same_course(const BlackBar&) const { return true; }  // it keeps nothing of its own
};

class BounceBrick final : public Instance {
 public:
  void on_create(World& w) override;
  bool same_course(const BounceBrick&) const { return true; }  // it keeps nothing of its own
};

}  // namespace carom
