#include "level/collectibles.h"

#include "common/sound.h"
#include "progress/progress.h"

namespace carom {

namespace {

constexpr double kScale = 0.8;
constexpr double kTurnRate = 1;  // degrees per frame

// rm_level40: up and down between these lines at 3 px/frame, starting downward.
constexpr int kRiseLevel = 40;
constexpr double kRiseTop = 168, kRiseBottom = 410, kRiseSpeed = 3;
// rm_level49: between the kind's upper line and 522 at 2 px/frame.
constexpr int kBobLevel = 49;
constexpr double kBobBottom = 522, kBobSpeed = 2;

const CollectibleTraits kFirst{1, 448, &progress::collectionsave1};
const CollectibleTraits kSecond{2, 428, &progress::collectionsave2};

}  // namespace

Collection1::Collection1() : Collectible(kFirst) {}
Collection2::Collection2() : Collectible(kSecond) {}

void Collectible::on_create(World& w) {
  set_scale(kScale);
  if (progress::level_number(w.scene_name()) == kRiseLevel) set_vspeed(kRiseSpeed);
}

void Collectible::on_update(World& w) {
  const auto level = progress::level_number(w.scene_name());
  if (level && w.flags.collectible(*level, traits_.number) == 1) {
    w.destroy(*this);
    return;
  }
  angle += kTurnRate;
  if (level == kRiseLevel) {
    if (y >= kRiseBottom) {
      set_vspeed(-kRiseSpeed);
    } else if (y <= kRiseTop) {
      set_vspeed(kRiseSpeed);
    }
  }
  if (level == kBobLevel) {
    if (y <= traits_.level49_upper) set_vspeed(kBobSpeed);
    if (y >= kBobBottom) set_vspeed(-kBobSpeed);
  }
}

void Collectible::on_contact(World& w, Instance&) {
  play_effect_once(w, "snd_collect");
  w.publish(EventKind::star_taken, {x, y});
  traits_.save(w);  // the flag in memory waits for the next reload
  w.destroy(*this);
}

}  // namespace carom
