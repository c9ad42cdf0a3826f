// screencontrol, alone in rm_start: sets the shared flags, loads progress,
// fits every scene's view to the display and goes on to the logo.
#pragma once

#include "runtime/world.h"

namespace carom {

class ScreenControl final : public Instance {
 public:
  void on_create(World& w) override;
  void on_timer(World& w, int timer) override;
};

}  // namespace carom
