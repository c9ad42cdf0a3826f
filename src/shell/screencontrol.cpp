#include "shell/screencontrol.h"

#include "common/scene_names.h"
#include "progress/progress.h"
#include "shell/fitting.h"

namespace carom {

void ScreenControl::on_create(World& w) {
  if (w.system().os() == OsFamily::Android) {
    // The banner starts with its corner on the display's bottom-right corner,
    // out of sight, until the menu brings it in.
    w.ads().init(w.settings.ad_init_id);
    w.ads().add_banner(w.settings.ad_banner_id, 1, w.system().display_width(), w.system().display_height());
  }
  w.flags.overlay_open = false;
  w.flags.level_frozen = false;
  w.flags.sound_on = true;
  progress::load_collectibles(w);
  w.system().disable_power_saving();
  w.system().disable_double_click();
  set_timer(0, 1);
}

void ScreenControl::on_timer(World& w, int) {
  progress::load_unlocked_level(w);
  const bool desktop = is_desktop(w.system().os());
  const int dw = desktop ? kDesktopWidth : w.system().display_width();
  const int dh = desktop ? kDesktopHeight : w.system().display_height();
  fit_every_scene(w, dw, dh);
  w.go_to(scenes::logo.name);
}

}  // namespace carom
