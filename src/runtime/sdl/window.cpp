#include "runtime/sdl/window.h"

#include <SDL_image.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>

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
    // SDL keeps a copy of the icon for the window's life: one of the size a
    // desktop shows window icons at, not the packaged 256 × 256.
    SDL_Surface* shown = icon;
    if (icon->w > kIconSize && icon->h > kIconSize && icon->format->BytesPerPixel == 4) {
      SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, kIconSize, kIconSize, 32, icon->format->format);
      if (small && SDL_SoftStretchLinear(icon, nullptr, small, nullptr) == 0) {
        shown = small;
      } else if (small) {
        SDL_FreeSurface(small);
      }
    }
    SDL_SetWindowIcon(window_, shown);
    if (shown != icon) SDL_FreeSurface(shown);
    SDL_FreeSurface(icon);
  }
  open_renderer();
  if (!renderer_) {
    SDL_DestroyWindow(window_);
    throw SdlError(std::string("cannot draw in the window: ") + SDL_GetError());
  }
}

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// What GL draws with on this display, as its driver names it: asked of a
// context of a small hidden window of its own, which is cheaper than
// starting a whole renderer on a driver that is then dropped.
std::string gl_renderer_string() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!probe) return "";
  std::string out;
  if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
    using GetString = const unsigned char* (*)(unsigned int);
    auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* s = get ? get(kGlRenderer) : nullptr;
    if (s) out = reinterpret_cast<const char*>(s);
    SDL_GL_DeleteContext(context);
  }
  SDL_DestroyWindow(probe);
  return out;
}

// Whether the machine may have a graphics card to draw with. On Linux,
// without a render node GL can only draw on the processor, and that is
// known without loading the GL driver (which costs a fifth of a second and
// tens of megabytes on the processor's own rasteriser).
bool may_have_graphics_card() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
    if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
#else
  return true;
#endif
}

// Whether SDL's accelerated renderer here would draw with GL.
bool accelerated_is_gl() {
  const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  if (driver && *driver) return std::string(driver).rfind("opengl", 0) == 0;
  for (int i = 0, n = SDL_GetNumRenderDrivers(); i < n; ++i) {
    SDL_RendererInfo info;
    if (SDL_GetRenderDriverInfo(i, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) continue;
    return std::string(info.name).rfind("opengl", 0) == 0;  // the first accelerated one is SDL's pick
  }
  return false;
}

}  // namespace

RendererChoice renderer_choice(const char* value) {
  const std::string v = lower(value ? value : "");
  if (v == "software") return RendererChoice::software;
  if (v == "accelerated") return RendererChoice::accelerated;
  return RendererChoice::automatic;
}

bool is_software_rasteriser(const std::string& gl_renderer) {
  const std::string r = lower(gl_renderer);
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "software rasterizer"}) {
    if (r.find(name) != std::string::npos) return true;
  }
  return false;
}

void GameWindow::open_renderer() {
  RendererChoice choice = renderer_choice(std::getenv("CAROM_RENDERER"));
  // Told outright that GL draws on the processor: no need to try it.
  const char* always_software = std::getenv("LIBGL_ALWAYS_SOFTWARE");
  if (choice == RendererChoice::automatic && always_software && *always_software && std::string(always_software) != "0") {
    choice = RendererChoice::software;
  }
  if (choice == RendererChoice::automatic && accelerated_is_gl()) {
    const std::string gl = may_have_graphics_card() ? gl_renderer_string() : "no graphics card";
    if (gl == "no graphics card" || is_software_rasteriser(gl)) {
      dropped_ = gl;
      choice = RendererChoice::software;
    }
  }
  if (choice != RendererChoice::software) {
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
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
    if (!full) {
      const WindowPlace now = place();
      windowed_ = {now.x, now.y, now.width, now.height};
    }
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

bool GameWindow::fullscreen() const {
  return covering_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

WindowPlace GameWindow::place() const {
  WindowPlace p;
  p.fullscreen = fullscreen();
  if (p.fullscreen) {
    p.x = windowed_.x;
    p.y = windowed_.y;
    p.width = windowed_.w;
    p.height = windowed_.h;
  } else {
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    // The place of the frame the window manager draws around it, which is
    // where a window is put back: else it would creep down by its title bar
    // at every start.
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) == 0) {
      p.x -= left;
      p.y -= top;
    }
  }
  return p;
}

bool GameWindow::restore(const WindowPlace& p) {
  constexpr int kMinW = 240, kMinH = 160;  // the window's least size
  constexpr int kOnScreen = 64;            // of the window that must lie on a screen
  if (p.width < kMinW || p.height < kMinH) return false;
  bool on_screen = false;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect b;
    if (SDL_GetDisplayBounds(i, &b) != 0) continue;
    const int w = std::min(p.x + p.width, b.x + b.w) - std::max(p.x, b.x);
    const int h = std::min(p.y + p.height, b.y + b.h) - std::max(p.y, b.y);
    on_screen = on_screen || (w >= kOnScreen && h >= kOnScreen);
  }
  if (!on_screen) return false;
  SDL_SetWindowSize(window_, p.width, p.height);
  SDL_SetWindowPosition(window_, p.x, p.y);
  if (p.fullscreen && !fullscreen()) toggle_fullscreen();
  // Where it goes back to from full screen: the place asked for, whatever
  // the window manager has made of it so far.
  windowed_ = {p.x, p.y, p.width, p.height};
  return true;
}

bool GameWindow::read_pixels(std::vector<Uint32>& argb, int& width, int& height) const {
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  argb.resize(static_cast<size_t>(width) * height);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, argb.data(), width * 4) != 0) return false;
  for (Uint32& px : argb) px |= 0xff000000u;
  return true;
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
