// Where a frame lands in the window, and back. A view shows a region of the
// scene on a port of the display; the display is scaled to the window keeping
// its shape and centred, with bars where the window's shape differs. The
// pointer goes back to scene coordinates through the same transform.
#pragma once

#include "runtime/geometry.h"
#include "runtime/platform.h"

namespace carom::sdl {

struct PortMap {
  // `view` is the frame's view; the display holds its port; `out_w` × `out_h`
  // is the window's drawing area in pixels.
  static PortMap fit(const View& view, int out_w, int out_h);

  View view;
  double scale = 1;         // window pixels per display pixel
  double ox = 0, oy = 0;    // where the display's (0, 0) lands in the window
  double kx = 1, ky = 1;    // window pixels per scene pixel

  Vec2 to_window(Vec2 scene) const;
  Vec2 to_scene(Vec2 window) const;
  // The port in window pixels: left, top, width, height (rounded outwards).
  void port_rect(int& x, int& y, int& w, int& h) const;
};

}  // namespace carom::sdl
