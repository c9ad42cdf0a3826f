// The system as the window build sees it: the operating-system family and
// the display size the game is told, and the screen saver.
#pragma once

#include <SDL.h>

#include "runtime/platform.h"

namespace carom::sdl {

class SdlSystem final : public System {
 public:
  // `dpi` 0: the system family's usual density.
  SdlSystem(OsFamily os, int display_width, int display_height, double dpi = 0)
      : os_(os), width_(display_width), height_(display_height), dpi_(dpi > 0 ? dpi : default_dpi(os)) {}
  OsFamily os() const override { return os_; }
  int display_width() const override { return width_; }
  int display_height() const override { return height_; }
  // Overlays are drawn on the display itself.
  int overlay_width() const override { return width_; }
  int overlay_height() const override { return height_; }
  double display_dpi() const override { return dpi_; }
  void disable_power_saving() override { SDL_DisableScreenSaver(); }
  // A mouse or a finger gives single presses only; nothing to switch off.
  void disable_double_click() override {}

 private:
  OsFamily os_;
  int width_, height_;
  double dpi_;
};

}  // namespace carom::sdl
