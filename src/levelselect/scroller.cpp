#include "levelselect/scroller.h"

#include "ads/placement.h"
#include "levelselect/kinds.h"
#include "levelselect/level_map.h"

namespace carom::levelselect {

// Every value here is a real number compared exactly: with the map 3840 wide,
// page 0 is the view's left edge at entry and each page lies 48 steps of 20
// from the next, so a slide lands on a page position exactly, half pixels of
// an odd view width included.

Pages::Pages(const World& w)
    : width(w.scene_width() / 4.0), offset((w.scene_width() / 4.0 - w.view().width) / 2) {}

void Mover::on_create(World& w) {
  set_x(w.view().left);
  Flags& f = w.flags;
  f.right_stop1_off = f.right_stop2_off = f.right_stop3_off = false;
  f.left_stop2_off = f.left_stop1_off = f.left_stop0_off = false;
}

void Mover::on_update(World& w) {
  if (w.pointer_released()) {
    const int way = swipe(w);
    if (way < 0) turn_right(w);
    if (way > 0) turn_left(w);
  }
  const Pages p(w);
  w.view().left = x();
  const double left = w.view().left;
  Flags& f = w.flags;
  auto stop = [&](bool& latch) {
    set_hspeed(0);
    latch = true;
  };
  // Stops of a slide to the right.
  if (!f.right_stop1_off && left == p.position(1)) stop(f.right_stop1_off);
  if (!f.right_stop2_off && left == p.position(2)) stop(f.right_stop2_off);
  if (!f.right_stop3_off && left == p.position(3)) stop(f.right_stop3_off);
  // Stops of a slide to the left; the last one only while sliding left.
  if (!f.left_stop2_off && left == p.position(2)) stop(f.left_stop2_off);
  if (!f.left_stop1_off && left == p.position(1)) stop(f.left_stop1_off);
  if (!f.left_stop0_off && hspeed() < 0 && left == p.position(0)) stop(f.left_stop0_off);
}

void stand_on_page(World& w, int k) {
  Instance* mover = w.first(kinds::move);
  if (!mover) return;
  const Pages p(w);
  mover->set_x(p.position(k));
  mover->set_hspeed(0);
  w.view().left = mover->x();
  Flags& f = w.flags;
  // The last slide stopped on page k, and the one before it on page k - 1;
  // every other stop of a slide to the right was armed again on the way.
  auto stopped = [k](int page) { return page == k || page == k - 1; };
  f.right_stop1_off = stopped(1);
  f.right_stop2_off = stopped(2);
  f.right_stop3_off = stopped(3);
  f.left_stop2_off = f.left_stop1_off = f.left_stop0_off = k > 0;
}

void ArrowRight::on_create(World& w) {
  follower_.take(w, *this, kinds::move);
  if (ads::has_adverts(w)) ads::banner_bottom_centre(w);
}

// A press arms every stop ahead except the one where the view stands, disarms
// the stops of the other way, and always arms the far end.
void turn_right(World& w) {
  Instance* mover = w.first(kinds::move);
  if (!mover) return;
  const Pages p(w);
  const double left = w.view().left;
  Flags& f = w.flags;
  mover->set_hspeed(kSlideSpeed);
  if (left != p.position(2)) f.right_stop2_off = false;
  if (left != p.position(1)) f.right_stop1_off = false;
  f.right_stop3_off = false;
  f.left_stop2_off = f.left_stop1_off = f.left_stop0_off = true;
}

void ArrowLeft::on_create(World& w) { follower_.take(w, *this, kinds::move); }

void turn_left(World& w) {
  Instance* mover = w.first(kinds::move);
  if (!mover) return;
  const Pages p(w);
  const double left = w.view().left;
  Flags& f = w.flags;
  mover->set_hspeed(-kSlideSpeed);
  if (left != p.position(1)) f.left_stop1_off = false;
  if (left != p.position(2)) f.left_stop2_off = false;
  f.left_stop0_off = false;
  f.right_stop1_off = f.right_stop2_off = f.right_stop3_off = true;
}

}  // namespace carom::levelselect
