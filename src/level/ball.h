// The ball: flies at 7 pixels per frame, stands still while the level is
// frozen, bounces off the frame and the bounce bricks, dies on hazards and
// wins at the exit bar. Its reactions are one table, by the kind touched.
#pragma once

#include <span>
#include <vector>

#include "common/sound.h"
#include "runtime/world.h"

namespace carom {

inline constexpr double kBallSpeed = 7;

struct BallReaction {
  enum class Effect { bounce, complete, kill };
  // When the sound plays: never, only when it is not already playing, or at
  // every contact.
  enum class Sound { none, when_silent, always };
  KindId kind;
  Effect effect;
  Sound sound;
  SoundName sound_name;
  bool only_while_running;  // ignored while the level is frozen
};

std::span<const BallReaction> ball_reactions();
// The kinds the ball has contact handlers for.
std::vector<KindId> ball_contacts();

class Ball final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_contact(World& w, Instance& other) override;
  bool same_course(const Ball& o) const { return died_ == o.died_; }

 private:
  bool died_ = false;  // a hazard was met: one burst, however many it touches
};

}  // namespace carom
