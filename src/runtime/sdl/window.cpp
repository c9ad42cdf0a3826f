#include "runtime/sdl/window.h"

#include <SDL_image.h>
#include <SDL_syswm.h>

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

namespace {

// Whether a window manager looks after the window. Only on X11 can there be
// none; a manager that follows the desktop conventions names itself on the
// root window. Xlib is SDL's own, reached through SDL.
bool window_manager_running(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
  static void* const xlib = SDL_LoadObject("libX11.so.6");
  if (!xlib) return true;
  using InternAtom = Atom (*)(Display*, const char*, Bool);
  using GetWindowProperty = int (*)(Display*, Window, Atom, long, long, Bool, Atom, Atom*, int*, unsigned long*,
                                    unsigned long*, unsigned char**);
  using Free = int (*)(void*);
  const auto intern = reinterpret_cast<InternAtom>(SDL_LoadFunction(xlib, "XInternAtom"));
  const auto property = reinterpret_cast<GetWindowProperty>(SDL_LoadFunction(xlib, "XGetWindowProperty"));
  const auto free = reinterpret_cast<Free>(SDL_LoadFunction(xlib, "XFree"));
  if (!intern || !property || !free) return true;
  Display* d = info.info.x11.display;
  const Atom check = intern(d, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* data = nullptr;
  const int r = property(d, DefaultRootWindow(d), check, 0, 1, False, XA_WINDOW, &type, &format, &items, &after, &data);
  if (data) free(data);
  return r == Success && items == 1;
#else
  (void)window;
  return true;
#endif
}

}  // namespace

void GameWindow::toggle_fullscreen() {
  if (covering_) {
    covering_ = false;
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
    SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    return;
  }
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (full || window_manager_running(window_)) {
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    return;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) != 0) return;
  SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
  SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
  covering_ = true;
  SDL_SetWindowBordered(window_, SDL_FALSE);
  SDL_SetWindowPosition(window_, screen.x, screen.y);
  SDL_SetWindowSize(window_, screen.w, screen.h);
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
