// The hint: after the third ball lost in a visit to a level, a ghost of the
// arrow shows the direction of a winning shot, once that shot is proven on
// this display; where the shot must wait for the level's motion, the ghost
// pulses at the moment of the release, counted from the level's start.
#pragma once

#include "runtime/world.h"

namespace carom {

class HintArrow final : public Instance {
 public:
  static constexpr int kAfterDeaths = 3;
  static constexpr int kPulse = 20;  // frames of the pulse, ending at the release
  static constexpr double kAlpha = 0.55, kPulseAlpha = 1.0;
  static constexpr double kLength = 1.8, kPulseLength = 2.3;  // longer than the arrow, to show past it

  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_draw(World& w) override;
  // Is the pulse on in this frame?
  bool pulsing() const;

 private:
  int level_ = 0;
  int frames_ = 0;       // frames of the level run so far
  HintShot shot_{};
  bool proven_ = false;
};

// Each visit to a level starts with no ball lost; a restart keeps the count.
void start_level_visit(World& w);
// Once a level's placed instances exist: the ghost, after enough lost balls.
void add_hint(World& w);

}  // namespace carom
