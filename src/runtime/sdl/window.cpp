#include "runtime/sdl/window.h"

#include <SDL_image.h>

#include <algorithm>

#include "runtime/sdl/libraries.h"

namespace carom::sdl {

GameWindow::GameWindow(const std::string& title, int width, int height, const std::string& icon_file) {
  // The software renderer draws straight into the window's surface.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) throw SdlError(std::string("cannot open a window: ") + SDL_GetError());
  SDL_SetWindowMinimumSize(window_, 240, 160);
  if (SDL_Surface* icon = IMG_Load(icon_file.c_str())) {
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw SdlError(std::string("cannot draw in the window: ") + SDL_GetError());
  }
}

GameWindow::~GameWindow() {
  SDL_DestroyRenderer(renderer_);
  SDL_DestroyWindow(window_);
}

WindowSize GameWindow::size() const {
  WindowSize s;
  SDL_GetWindowSize(window_, &s.points_w, &s.points_h);
  SDL_GetRendererOutputSize(renderer_, &s.pixels_w, &s.pixels_h);
  return s;
}

void GameWindow::toggle_fullscreen() {
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

std::string GameWindow::renderer_name() const {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

int window_zoom(int display_w, int display_h) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  const int zw = static_cast<int>(usable.w * 0.85) / std::max(1, display_w);
  const int zh = static_cast<int>(usable.h * 0.85) / std::max(1, display_h);
  return std::clamp(std::min(zw, zh), 1, 4);
}

FramePacer::FramePacer(int fps) : period_(SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps)) { restart(); }

void FramePacer::restart() { next_ = SDL_GetPerformanceCounter() + period_; }

void FramePacer::wait() {
  const Uint64 now = SDL_GetPerformanceCounter();
  if (now > next_ + period_ * 15) {  // a quarter of a second behind: start afresh
    next_ = now + period_;
    return;
  }
  if (now < next_) {
    const Uint64 ms = (next_ - now) * 1000 / SDL_GetPerformanceFrequency();
    if (ms > 0) SDL_Delay(static_cast<Uint32>(ms));
  }
  next_ += period_;
}

}  // namespace carom::sdl
