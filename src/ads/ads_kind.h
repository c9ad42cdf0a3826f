// `ads`: created by the menu on phone builds; its creation shows the
// interstitial, and it removes itself 180 frames later.
#pragma once

#include "runtime/world.h"

namespace carom::ads {

class AdsInstance final : public Instance {
 public:
  void on_create(World& w) override;
  void on_timer(World& w, int timer) override;
};

}  // namespace carom::ads
