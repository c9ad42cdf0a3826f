// The level map's page scroller. The map is four pages wide and its view shows
// one at a time; the mover carries the view, the two arrows give it a speed of
// 20 pixels a frame, and six stop latches decide at which page a slide ends.
// The arrows (and the map's home button) travel with the view.
#pragma once

#include "common/follower.h"
#include "runtime/keys.h"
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

// What a release over the right or the left arrow does: the mover slides that
// way and the stops ahead are armed. A swipe on the map turns pages by these too.
void turn_right(World& w);
void turn_left(World& w);

// Puts the view and the mover at rest on page k, with the stops as slides to
// the right from the first page would have left them there.
void stand_on_page(World& w, int k);

// move: sets the view's left edge to its own x in every frame update and
// stops itself on the page whose latch is armed. A swipe released in the
// frame turns the page first, as a release over an arrow would have done
// before the frame updates: wherever on the screen the swipe ends.
class Mover final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override;
};

// The arrows: followers of the mover; a release sets the mover sliding and
// arms the stops ahead. No sound and no change of scale. The Right and Left
// keys work them as a release does.
class ArrowRight final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override { follower_.follow(w, *this); }
  void on_release(World& w) override { turn_right(w); }
  void on_key_press(World& w, int key) override {
    if (key == keys::right) turn_right(w);
  }

 private:
  Follower follower_;
};

class ArrowLeft final : public Instance {
 public:
  void on_create(World& w) override;
  void on_update(World& w) override { follower_.follow(w, *this); }
  void on_release(World& w) override { turn_left(w); }
  void on_key_press(World& w, int key) override {
    if (key == keys::left) turn_left(w);
  }

 private:
  Follower follower_;
};

}  // namespace carom::levelselect
