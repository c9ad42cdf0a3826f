// The transform from scene to window and back: bars where the window's shape
// differs from the display's, and the pointer mapped through the same numbers.
#include <gtest/gtest.h>

#include "runtime/sdl/port_map.h"

namespace carom::sdl {
namespace {

View fitted(double left, double top, int w, int h, int dw, int dh) {
  View v;
  v.left = left;
  v.top = top;
  v.width = w;
  v.height = h;
  v.port = {0, 0, dw, dh};
  return v;
}

struct Case {
  const char* what;
  View view;
  int out_w, out_h;
  double scale, ox, oy;
};

TEST(PortMap, ScalesTheDisplayIntoTheWindowKeepingItsShape) {
  const View desk = fitted(120, 80, 720, 480, 720, 480);
  const Case cases[] = {
      {"same size", desk, 720, 480, 1, 0, 0},
      {"twice the size (a high-density screen)", desk, 1440, 960, 2, 0, 0},
      {"wider window: bars left and right", desk, 1000, 480, 1, 140, 0},
      {"taller window: bars above and below", desk, 720, 600, 1, 0, 60},
      {"smaller and wider", desk, 800, 240, 0.5, 220, 0},
      {"phone display 16:9", fitted(53.5, 80, 853, 480, 1280, 720), 1280, 720, 1, 0, 0},
  };
  for (const Case& c : cases) {
    const PortMap m = PortMap::fit(c.view, c.out_w, c.out_h);
    EXPECT_DOUBLE_EQ(m.scale, c.scale) << c.what;
    EXPECT_DOUBLE_EQ(m.ox, c.ox) << c.what;
    EXPECT_DOUBLE_EQ(m.oy, c.oy) << c.what;
    // The view's top-left corner lands on the port's; its bottom-right on the port's other corner.
    const Vec2 tl = m.to_window({c.view.left, c.view.top});
    const Vec2 br = m.to_window({c.view.left + c.view.width, c.view.top + c.view.height});
    EXPECT_NEAR(tl.x, c.ox, 1e-9) << c.what;
    EXPECT_NEAR(tl.y, c.oy, 1e-9) << c.what;
    EXPECT_NEAR(br.x, c.ox + c.view.port[2] * c.scale, 1e-9) << c.what;
    EXPECT_NEAR(br.y, c.oy + c.view.port[3] * c.scale, 1e-9) << c.what;
    // And the pointer comes back exactly, on the bars too.
    for (Vec2 p : {Vec2{480, 320}, Vec2{121.5, 559}, Vec2{-30, 700}}) {
      const Vec2 back = m.to_scene(m.to_window(p));
      EXPECT_NEAR(back.x, p.x, 1e-9) << c.what;
      EXPECT_NEAR(back.y, p.y, 1e-9) << c.what;
    }
  }
}

TEST(PortMap, ThePortRectCoversEveryPixelTheFrameTouches) {
  const PortMap m = PortMap::fit(fitted(120, 80, 720, 480, 720, 480), 1001, 480);
  int x = 0, y = 0, w = 0, h = 0;
  m.port_rect(x, y, w, h);
  EXPECT_EQ(x, 140);  // 140.5 rounded outwards
  EXPECT_EQ(w, 721);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(h, 480);
}

TEST(PortMap, APointerOnTheBarsLiesOutsideTheView) {
  const PortMap m = PortMap::fit(fitted(120, 80, 720, 480, 720, 480), 1000, 480);
  const Vec2 s = m.to_scene({70, 240});  // on the left bar
  EXPECT_LT(s.x, 120);
  EXPECT_DOUBLE_EQ(s.y, 320);
}

}  // namespace
}  // namespace carom::sdl
