#include "level/ball.h"

#include "common/sound.h"
#include "level/completion.h"
#include "level/kinds.h"

namespace carom {

namespace {

using Effect = BallReaction::Effect;
using Sound = BallReaction::Sound;

constexpr BallReaction kReactions[] = {
    {kinds::whitebar, Effect::bounce, Sound::when_silent, sounds::ballbounce, false},
    {kinds::whitebar2, Effect::bounce, Sound::when_silent, sounds::ballbounce, false},
    {kinds::bounce_brick, Effect::bounce, Sound::when_silent, sounds::ballbounce, false},
    {kinds::blackbar, Effect::bounce, Sound::none, SoundName{""}, false},
    {kinds::exitbar, Effect::complete, Sound::none, SoundName{""}, false},  // the completion plays its own sound
    {kinds::kill_brick, Effect::kill, Sound::when_silent, sounds::ballkill, true},
    {kinds::heli, Effect::kill, Sound::always, sounds::ballkill, true},
    {kinds::circle, Effect::kill, Sound::always, sounds::ballkill, true},
    {kinds::skull_jaw, Effect::kill, Sound::always, sounds::ballkill, true},
    {kinds::static_hazard, Effect::kill, Sound::always, sounds::ballkill, true},
};

const BallReaction* reaction_to(const Instance& other) {
  for (const BallReaction& r : kReactions) {
    if (other.is(r.kind)) return &r;
  }
  return nullptr;
}

}  // namespace

std::span<const BallReaction> ball_reactions() { return kReactions; }

std::vector<KindId> ball_contacts() {
  std::vector<KindId> out;
  for (const BallReaction& r : kReactions) out.push_back(r.kind);
  return out;
}

void Ball::on_create(World& w) {
  const Instance* arrow = w.first(kinds::arrow_ball);
  set_motion(arrow ? arrow->angle() : 0, kBallSpeed);
  set_image_speed(0);
  w.publish(EventKind::ball_launched, *this);
}

void Ball::on_update(World& w) {
  // Speed 0 keeps the direction, so an unfrozen ball flies on as it was.
  set_speed(w.flags.level_frozen ? 0 : kBallSpeed);
  if (!w.flags.level_frozen) w.publish(EventKind::ball_moved, *this);
}

void Ball::on_contact(World& w, Instance& other) {
  const BallReaction* r = reaction_to(other);
  if (!r) return;
  // A level shown as won stays won: the board's buttons unfreeze the level
  // for their wait, and the ball rolling on then is out of harm's way.
  if (r->only_while_running && (w.flags.level_frozen || w.exists(kinds::LevelCompleteMenu))) return;
  switch (r->sound) {
    case Sound::none:
      break;
    case Sound::when_silent:
      play_effect_once(w, r->sound_name);
      break;
    case Sound::always:
      play_effect(w, r->sound_name);
      break;
  }
  switch (r->effect) {
    case Effect::bounce:
      // Called only while the ball overlaps the solid: an earlier bounce of
      // this frame that put it back out of this one too (a corner, or two
      // bricks side by side) has taken this contact away.
      w.bounce(*this, other);
      w.publish(EventKind::bounce, *this);
      break;
    case Effect::complete:
      w.publish(EventKind::level_complete, *this);
      complete_level(w);
      break;
    case Effect::kill:
      if (!died_) w.publish(EventKind::ball_died, *this);
      died_ = true;
      // Takes effect at the end of the frame; the other contacts still run.
      if (!w.change_pending()) ++w.visit.deaths;  // once, however many hazards it meets
      w.restart();
      break;
  }
}

}  // namespace carom
