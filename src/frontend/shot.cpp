#include "frontend/shot.h"

#include <iostream>
#include <memory>

#include "runtime/sdl/offscreen.h"

namespace carom {

ShotFn make_shot(const std::string& asset_dir) {
  // The renderer starts at the first shot, so that scripts without one never need SDL.
  auto renderer = std::make_shared<std::unique_ptr<sdl::Offscreen>>();
  return [renderer, asset_dir](HeadlessGame& game, const std::string& file, std::string& error) {
    try {
      if (!*renderer) *renderer = std::make_unique<sdl::Offscreen>(asset_dir, &std::cerr);
    } catch (const std::exception& e) {
      error = std::string("cannot draw: ") + e.what();
      return false;
    }
    const headless::RecordingCanvas& last = game.canvas();
    const View& view = last.drawn() ? last.view() : game.world().view();
    const sdl::Image image = (*renderer)->draw(view.port[0] + view.port[2], view.port[1] + view.port[3], [&](Canvas& c) {
      if (last.drawn()) {
        last.replay(c);
      } else {  // no frame has run yet: the bare scene
        c.scene(game.world().scene_name());
        c.begin_frame(view, game.world().scene_width(), game.world().scene_height());
        c.end_frame();
      }
    });
    return sdl::write_png(image, file, error);
  };
}

}  // namespace carom
