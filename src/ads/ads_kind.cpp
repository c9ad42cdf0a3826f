/*
 * Ties the adverts to the menu's comings and goings: the instance plays out one showing, and both
 * menu functions do nothing unless the system is Android.
 */
#include "ads/ads_kind.h"

#include "ads/kinds.h"
#include "ads/placement.h"

namespace carom::ads {

void AdsInstance::on_create(World& w) {
  w.ads().show_interstitial();
  set_timer(0, 180);
}

void AdsInstance::on_timer(World& w, int) { w.destroy(*this); }

void menu_entered(World& w) {
  if (!has_adverts(w)) return;
  w.create(kinds::ads, w.scene_width() / 2.0, w.scene_height() / 2.0);
  banner_bottom_centre(w);
}

void menu_left(World& w) {
  if (has_adverts(w)) w.ads().load_interstitial();
}

}  // namespace carom::ads
