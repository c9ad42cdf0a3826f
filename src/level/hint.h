// The hint, in two steps, each shown once its shot is proven on this display.
// After the third ball lost in a visit to a level, a sector a few degrees
// wide that holds a winning direction (not at its middle); after the fifth,
// a ghost of the arrow along the winning shot itself, which, where the shot
// must wait for the level's motion, pulses at the moment of the release,
// counted from the level's start.
#pragma once

#include "runtime/world.h"

namespace carom {

class HintArrow final : public Instance {
 public:
  static constexpr int kAfterDeaths = 5;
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

// The first step: two dotted rays from the arrow, joined by an arc, that
// bound the sector. Its angle is the sector's middle.
class HintSector final : public Instance {
 public:
  static constexpr int kAfterDeaths = 3;
  static constexpr double kWidth = 4;  // degrees
  static constexpr double kAlpha = 0.5;
  // Where the winning shot lies in the sector, from its middle: never the
  // middle itself, so that the sector narrows the search and ends none.
  static double offset(int level);

  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_draw(World& w) override;

 private:
  int level_ = 0;
  bool proven_ = false;
  const Sprite* dot_ = nullptr;
};

// Each visit to a level starts with no ball lost; a restart keeps the count.
void start_level_visit(World& w);
// Once a level's placed instances exist: the hint's step that the balls lost
// so far have earned.
void add_hint(World& w);

}  // namespace carom
