#include "menu/kinds.h"

#include "menu/boards.h"
#include "menu/menu_screen.h"
#include "menu/preferences_board.h"
#include "menu/settings_overlay.h"

namespace carom {

// Drawing depths: the menu at 0; the settings overlay's pieces in front of the
// dimmer (-100) and the board (-110); the reset notice in front of them all.
// A board stands at 1 behind its title (0) and its close button (-1).
void register_menu_kinds(Registry& r) {
  r.add<MenuTitle>(kinds::menuTitle, {.sprite = "spr_menuTitle"});
  r.add<PlayButton>(kinds::playButton, {.sprite = "spr_playButton"});
  r.add<SettingsButton>(kinds::settings, {.sprite = "spr_settings"});
  r.add<CreditButton>(kinds::creditButton, {.sprite = "spr_creditButton"});
  r.add<InstructButton>(kinds::instructButton, {.sprite = "spr_instructButton"});
  r.add<MenuBall>(kinds::menuball, {.sprite = "spr_menuball"});
  r.add<MenuPlatform>(kinds::platform, {.sprite = "spr_platform"});
  r.add<SoundCheckbox>(kinds::checkboxso, {.sprite = "spr_checkboxso", .depth = -120});
  r.add<ResetCheckbox>(kinds::checkboxsa, {.sprite = "spr_checkboxsa", .depth = -120});
  r.add<CloseButton>(kinds::closeButton, {.sprite = "spr_closeButton", .depth = -120});
  r.add<ResetNotice>(kinds::reset, {.sprite = "spr_reset", .depth = -130});
  r.add<PreferencesButton>(kinds::prefsButton, {.sprite = "spr_settings", .depth = -120});
  r.add<PreferencesBoard>(kinds::prefsBoard, {.depth = -140});
  r.add<HoverBoard>(kinds::hoverBoard, {.sprite = "spr_hoverBoard", .depth = 1});
}

}  // namespace carom
