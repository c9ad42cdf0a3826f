// The floor of the page: a bare SDL program for the browser, linked with the
// same libraries (SDL, SDL_image, SDL_ttf, SDL_mixer) and flags as the
// game's page. It fills the page with its canvas in device pixels, clears and
// presents once every animation frame with SDL's WebGL renderer, and tells
// the page when its first frame is drawn (window.caromFirstFrame), as the
// game's page does.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

namespace {

SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
long g_frames = 0;

void fit_canvas() {
  const int w = EM_ASM_INT({ return window.innerWidth; });
  const int h = EM_ASM_INT({ return window.innerHeight; });
  int ww = 0, wh = 0;
  SDL_GetWindowSize(g_window, &ww, &wh);
  if (w > 0 && h > 0 && (w != ww || h != wh)) SDL_SetWindowSize(g_window, w, h);
}

EM_BOOL on_animation_frame(double, void*) {
  SDL_Event e;
  while (SDL_PollEvent(&e) == 1) {
  }
  fit_canvas();
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  SDL_RenderPresent(g_renderer);
  ++g_frames;
  EM_ASM({
    Module.caromFrames = $0;
    if ($0 == 1 && Module.onFirstFrame) Module.onFirstFrame();
  }, static_cast<double>(g_frames));
  return EM_TRUE;
}

}  // namespace

int main() {
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  Mix_Init(MIX_INIT_OGG);
  const int w = EM_ASM_INT({ return window.innerWidth; });
  const int h = EM_ASM_INT({ return window.innerHeight; });
  g_window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  g_renderer = g_window ? SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
  if (!g_renderer) {
    std::fprintf(stderr, "bare: %s\n", SDL_GetError());
    return 1;
  }
  emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
  return 0;
}
