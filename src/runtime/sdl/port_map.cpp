/*
 * One fit fixes the factors that both point conversions and the port rectangle use, so a changed
 * view or window size needs a new fit.
 */
#include "runtime/sdl/port_map.h"

#include <algorithm>
#include <cmath>

namespace carom::sdl {

PortMap PortMap::fit(const View& view, int out_w, int out_h) {
  PortMap m;
  m.view = view;
  // The display is taken as the smallest one holding the port.
  const double dw = std::max(1, view.port[0] + view.port[2]);
  const double dh = std::max(1, view.port[1] + view.port[3]);
  // The tighter axis wins: a 640 × 480 port at the origin in 1920 × 1080 gives min(3, 2.25) =
  // 2.25, hence ox = 240, oy = 0.
  m.scale = std::min(std::max(out_w, 1) / dw, std::max(out_h, 1) / dh);
  m.ox = (out_w - dw * m.scale) / 2;
  m.oy = (out_h - dh * m.scale) / 2;
  m.kx = view.width > 0 ? m.scale * view.port[2] / view.width : m.scale;
  m.ky = view.height > 0 ? m.scale * view.port[3] / view.height : m.scale;
  return m;
}

Vec2 PortMap::to_window(Vec2 s) const {
  return {ox + view.port[0] * scale + (s.x - view.left) * kx, oy + view.port[1] * scale + (s.y - view.top) * ky};
}

Vec2 PortMap::to_scene(Vec2 w) const {
  return {view.left + (w.x - ox - view.port[0] * scale) / kx, view.top + (w.y - oy - view.port[1] * scale) / ky};
}

void PortMap::port_rect(int& x, int& y, int& w, int& h) const {
  const double l = ox + view.port[0] * scale, t = oy + view.port[1] * scale;
  const double r = l + view.port[2] * scale, b = t + view.port[3] * scale;
  // The 1e-9 absorbs rounding error: an edge at 239.9999999999 floors to 240 instead of taking in
  // another pixel.
  x = static_cast<int>(std::floor(l + 1e-9));
  y = static_cast<int>(std::floor(t + 1e-9));
  w = static_cast<int>(std::ceil(r - 1e-9)) - x;
  h = static_cast<int>(std::ceil(b - 1e-9)) - y;
}

}  // namespace carom::sdl
