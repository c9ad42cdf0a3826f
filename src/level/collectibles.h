// The two stars of a level. Taken by the ball, each is saved at once and
// vanishes; once the flags have been reloaded from the save file, a star
// already taken is gone from the start of every later visit.
#pragma once

#include "runtime/world.h"

namespace carom {

// What sets the two kinds apart.
struct CollectibleTraits {
  int number;                     // collectible 1 or 2 of the level
  double level49_upper;           // where it turns downward in level 49
};

class Collectible : public Instance {
 public:
  explicit Collectible(const CollectibleTraits& traits) : traits_(traits) {}
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_contact(World& w, Instance& ball) override;

 private:
  const CollectibleTraits& traits_;
};

class Collection1 final : public Collectible {
 public:
  Collection1();
};

class Collection2 final : public Collectible {
 public:
  Collection2();
};

}  // namespace carom
