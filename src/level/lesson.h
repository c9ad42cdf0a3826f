// The first lesson: on level 1, until the player's first shot there, a
// fingertip drags round the arrow and lets go, over the words "drag to aim,
// let go to shoot" (and, on a phone, how to take fine aim). Once a ball has
// left the arrow in level 1 the lesson is over for good: that is kept in
// a file of its own beside the progress file, so erasing progress does not
// bring it back and the progress file keeps only its own keys.
#pragma once

#include "runtime/world.h"

namespace carom {

class LessonCue final : public Instance {
 public:
  static constexpr const char* kFile = "Lessons.ini";
  static constexpr const char* kSection = "Lessons";
  static constexpr const char* kFirstShot = "FirstShot";
  static constexpr const char* kText = "drag to aim, let go to shoot";
  static constexpr const char* kFineText = "or hold still a moment, then slide: fine aim";
  static constexpr int kCycle = 150;  // frames of one drag and release of the fingertip

  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_draw(World& w) override;
  // Where the fingertip is in this frame of its cycle, and how strongly it shows.
  struct Tip {
    Vec2 at;
    double alpha;
    double scale;
  };
  Tip tip() const;
  // One frame of the fingertip's cycle (the level running).
  void advance() { frames_ = (frames_ + 1) % kCycle; }

 private:
  const Sprite* ring_ = nullptr;
  int frames_ = 0;
  bool phone_ = false;
};

// Has a shot been fired in level 1 on this machine (the lesson learnt)?
bool lesson_learnt(World& w);
// Once level 1's placed instances exist: the cue, until the lesson is learnt.
void add_lesson(World& w);

}  // namespace carom
