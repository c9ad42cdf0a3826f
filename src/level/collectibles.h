// The two stars of a level. Taken by the ball, each is saved at once and
// vanishes; once the flags have been reloaded from the save file, a star
// already taken is gone from the start of every later visit. In some levels
// they travel up and down, by the rows of a table.
#pragma once

#include "runtime/world.h"

namespace carom {

// A star that travels up and down between two lines: at or below the top
// line (y at most `top`) it heads down, at or above the bottom one it heads up.
struct StarMotion {
  int level;
  int star;          // collectible 1 or 2
  double top, bottom;
  double speed;      // pixels a frame
  bool starts_down;  // it sets off downward when it is made
};

class Collectible : public Instance {
 public:
  explicit Collectible(int number) : number_(number) {}
  // Binds the running level and the star's motion there.
  void on_create(World& w) override;
  void on_update(World& w) override;
  void on_contact(World& w, Instance& ball) override;
  // Nothing reads a star's turn but its shape and its drawing.
  static constexpr bool kTurnForShape = true;
  bool same_star(const Collectible& o) const {
    return number_ == o.number_ && level_ == o.level_ && motion_ == o.motion_;
  }

 private:
  int number_;                          // collectible 1 or 2 of the level
  int level_ = 0;                       // the running level, 0 outside the levels
  const StarMotion* motion_ = nullptr;  // its motion in this level, if any
};

class Collection1 final : public Collectible {
 public:
  Collection1() : Collectible(1) {}
  bool same_course(const Collection1& o) const { return same_star(o); }
};

class Collection2 final : public Collectible {
 public:
  Collection2() : Collectible(2) {}
  bool same_course(const Collection2& o) const { return same_star(o); }
};

}  // namespace carom
