#include "levelselect/scroller.h"

#include "ads/placement.h"
#include "levelselect/kinds.h"

namespace carom::levelselect {

// Every value here is a real number compared exactly: with the map 3840 wide,
// page 0 is the view's left edge at entry and each page lies 48 steps of 20
// from the next, so a slide lands on a page position exactly, half pixels of
// an odd view width included.

Pages::Pages(const World& w)
    : width(w.scene_width() / 4.0), offset((w.scene_width() / 4.0 - w.view().width) / 2) {}

void Mover::on_create(World& w) {
  x = w.view().left;
  Flags& f = w.flags;
  f.first = f.second = f.third = f.fi = f.se = f.th = 0;
}

void Mover::on_update(World& w) {
  const Pages p(w);
  w.view().left = x;
  const double left = w.view().left;
  Flags& f = w.flags;
  auto stop = [&](int& latch) {
    set_hspeed(0);
    latch = 1;
  };
  // Stops of a slide to the right.
  if (f.first == 0 && left == p.position(1)) stop(f.first);
  if (f.second == 0 && left == p.position(2)) stop(f.second);
  if (f.third == 0 && left == p.position(3)) stop(f.third);
  // Stops of a slide to the left; the last one only while sliding left.
  if (f.fi == 0 && left == p.position(2)) stop(f.fi);
  if (f.se == 0 && left == p.position(1)) stop(f.se);
  if (f.th == 0 && hspeed() < 0 && left == p.position(0)) stop(f.th);
}

void ArrowRight::on_create(World& w) {
  follower_.take(w, *this, kinds::move);
  if (ads::has_adverts(w)) ads::banner_bottom_centre(w);
}

// A press arms every stop ahead except the one where the view stands, disarms
// the stops of the other way, and always arms the far end.
void ArrowRight::on_release(World& w) {
  Instance* mover = w.first(kinds::move);
  if (!mover) return;
  const Pages p(w);
  const double left = w.view().left;
  Flags& f = w.flags;
  mover->set_hspeed(kSlideSpeed);
  if (left != p.position(3) && f.third == 1) f.third = 0;
  if (left != p.position(2) && f.second == 1) f.second = 0;
  if (left != p.position(1) && f.first == 1) f.first = 0;
  f.fi = f.se = f.th = 1;
  if (f.third == 1) f.third = 0;
}

void ArrowLeft::on_create(World& w) { follower_.take(w, *this, kinds::move); }

void ArrowLeft::on_release(World& w) {
  Instance* mover = w.first(kinds::move);
  if (!mover) return;
  const Pages p(w);
  const double left = w.view().left;
  Flags& f = w.flags;
  mover->set_hspeed(-kSlideSpeed);
  if (left != p.position(0) && f.th == 1) f.th = 0;
  if (left != p.position(1) && f.se == 1) f.se = 0;
  if (left != p.position(2) && f.fi == 1) f.fi = 0;
  f.first = f.second = f.third = 1;
  if (f.th == 1) f.th = 0;
}

}  // namespace carom::levelselect
