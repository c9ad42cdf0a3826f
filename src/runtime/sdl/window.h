// The game's window and its renderer, and the pacing of the frame loop.
#pragma once

#include <SDL.h>

#include <string>

#include "runtime/sdl/input.h"

namespace carom::sdl {

class GameWindow {
 public:
  // A resizable window of `width` × `height` points, sharp on high-density
  // screens. Throws SdlError when no window or renderer can be made.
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
  // The renderer's name ("software", "opengl", …).
  std::string renderer_name() const;

 private:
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
