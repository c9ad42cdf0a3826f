// Draws frames with an SDL renderer: the scene's backdrop, sprites (frames,
// scale, rotation, opacity, colour), texts in the game's fonts and filled
// rectangles, all through the view of the frame onto the window (see
// PortMap). Pictures are loaded once; each text is rendered once into a
// texture and reused while it is drawn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <unordered_map>

#include "runtime/platform.h"
#include "runtime/sdl/art.h"
#include "runtime/sdl/port_map.h"

namespace carom::sdl {

class SdlCanvas final : public Canvas {
 public:
  // `log` receives one message for each picture or font that cannot be loaded.
  SdlCanvas(SDL_Renderer* renderer, const ArtTables& art, std::ostream* log);
  ~SdlCanvas() override;
  SdlCanvas(const SdlCanvas&) = delete;
  SdlCanvas& operator=(const SdlCanvas&) = delete;

  void scene(const std::string& name) override { scene_ = name; }
  void begin_frame(const View& view, int scene_width, int scene_height) override;
  void sprite(const Sprite& s, int frame, double x, double y, double xscale, double yscale, double angle,
              double alpha, Colour blend) override;
  void text(const std::string& font, const std::string& text, double x, double y, Colour colour, Align align,
            double alpha) override;
  void rect(double x1, double y1, double x2, double y2, Colour colour, double alpha) override;
  void end_frame() override;

  // The transform of the last frame begun: what the player sees.
  const PortMap& map() const { return map_; }
  // Texts rendered and kept for reuse (for tests of the cache).
  size_t cached_texts() const { return texts_.size(); }

 private:
  struct Picture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;  // pixels
  };
  struct TextTexture {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    long used = 0;  // the last frame it was drawn in
  };
  const Picture* picture(const std::string& file);
  TTF_Font* font(const std::string& name, int pixels);
  TextTexture* line_texture(const std::string& font, TTF_Font* f, int pixels, const std::string& line, Colour c);
  void draw_backdrop(int scene_width);
  void forget_texts();
  void warn(const std::string& what);

  SDL_Renderer* renderer_;
  const ArtTables& art_;
  std::ostream* log_;
  std::string scene_;
  PortMap map_;
  long frame_ = 0;
  std::unordered_map<std::string, Picture> pictures_;          // by file; texture null when missing
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;      // by name and pixel size
  std::unordered_map<std::string, TextTexture> texts_;
  std::set<std::string> warned_;
};

}  // namespace carom::sdl
