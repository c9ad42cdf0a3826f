// The game's window and its renderer, and the pacing of the frame loop.
#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "runtime/sdl/input.h"

namespace carom::sdl {

// Which renderer the window draws with. By default SDL's accelerated one,
// unless the graphics driver behind it turns out to draw on the processor
// itself (llvmpipe, softpipe, swrast: no graphics card): then SDL's own
// software renderer, which does the same frames for a fraction of the
// processor time and memory. CAROM_RENDERER=software or =accelerated
// decides instead.
enum class RendererChoice { automatic, software, accelerated };
// The choice an environment value asks for (nullptr, "" or anything else: automatic).
RendererChoice renderer_choice(const char* value);
// Whether a GL driver's renderer string names a rasteriser that runs on the processor.
bool is_software_rasteriser(const std::string& gl_renderer);

// Where a window stands, in points: its place and size when it is not full
// screen, and whether it is.
struct WindowPlace {
  int x = 0, y = 0, width = 0, height = 0;
  bool fullscreen = false;
};

class GameWindow {
 public:
  // The window icon's side in pixels.
  static constexpr int kIconSize = 128;
  // A resizable window of `width` × `height` points, sharp on high-density
  // screens, with the renderer of `renderer_choice(getenv("CAROM_RENDERER"))`.
  // Throws SdlError when no window or renderer can be made.
  GameWindow(const std::string& title, int width, int height, const std::string& icon_file);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  SDL_Window* window() const { return window_; }
  SDL_Renderer* renderer() const { return renderer_; }
  Uint32 id() const { return SDL_GetWindowID(window_); }
  WindowSize size() const;
  // Full screen and back. Without a window manager to do it, the window
  // itself covers the whole screen, without its frame, and then takes back
  // its place and size.
  void toggle_fullscreen();
  bool fullscreen() const;
  // Where the window stands now (while full screen, where it stood before).
  WindowPlace place() const;
  // Puts the window back where it stood, when that place still lies on a
  // screen (at least a hand's breadth of it); returns whether it did.
  bool restore(const WindowPlace& place);
  // The frame on the screen now, read back before it is presented.
  bool read_pixels(std::vector<Uint32>& argb, int& width, int& height) const;
  // The renderer's name ("software", "opengl", …).
  std::string renderer_name() const;
  // What the accelerated renderer was found to be, when it was tried and
  // dropped for the software one ("" otherwise).
  const std::string& dropped_renderer() const { return dropped_; }

 private:
  void open_renderer();

  std::string dropped_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool covering_ = false;   // covering the screen by itself, without a window manager
  SDL_Rect windowed_{};     // where the window was before it did
};

// The largest whole multiple of the display size that fits comfortably on
// the screen the window opens on (at least 1).
int window_zoom(int display_w, int display_h);

// Keeps a fixed number of frames per second, whatever the screen's refresh
// rate: it sleeps until the next frame is due (it never spins), and after a
// long stall it starts counting afresh instead of racing to catch up.
class FramePacer {
 public:
  explicit FramePacer(int fps);
  void wait();
  void restart();

 private:
  Uint64 period_;  // performance-counter ticks per frame
  Uint64 next_ = 0;
};

}  // namespace carom::sdl
