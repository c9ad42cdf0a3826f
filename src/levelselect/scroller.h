// The level map's page scroller. The map is four pages wide and its view shows
// one at a time; the mover carries the view, the two arrows give it a speed of
// 20 pixels a frame, and six stop latches decide at which page a slide ends.
// The arrows (and the map's home button) travel with the view.
#pragma once

#include "common/follower.h"
#include "runtime/world.h"

namespace carom::levelselect {

inline constexpr double kSlideSpeed = 20;

// The pages of the running scene, from its width and the view's width: page k
// stands where the view's left edge centres the view within the k-th quarter.
struct Pages {
  double width;   // a quarter of the scene's width
  double offset;  // (page width - view width) / 2
  explicit Pages(const World& w);
  double position(int k) const { return width * k + offset; }
};

// move: sets the view's left edge to its own x in every frame update and
// stops itself on the page whose latch is armed.
class Mover final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
};

// The arrows: followers of the mover; a release sets the mover sliding and
// arms the stops ahead. No sound and no change of scale.
class ArrowRight final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override { follower_.follow(w, *this); }
  void on_release(World& w) override;

 private:
  Follower follower_;
};

class ArrowLeft final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override { follower_.follow(w, *this); }
  void on_release(World& w) override;

 private:
  Follower follower_;
};

}  // namespace carom::levelselect
