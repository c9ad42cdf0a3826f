// The floor of the game's start-up and memory: a bare SDL program that
// starts the same libraries (SDL, SDL_image, SDL_ttf, SDL_mixer), opens a
// window of the game's size with a renderer, clears and presents frames,
// and opens the sound device after the first one, as the game does. It
// tells when its first frame was presented on the steady clock, like the
// game under CAROM_MEASURE_FRAMES, and quits after the frames asked for.
//
//   carom_bare_window [FRAMES]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const long frames = argc > 1 ? std::atol(argv[1]) : 1;
  // As in the game: a software renderer draws straight into the window's
  // own surface, not through a GL texture.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "carom_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  Mix_Init(MIX_INIT_OGG);
  SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 720, 480,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "carom_bare_window: %s\n", SDL_GetError());
    return 1;
  }
  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  Uint64 next = SDL_GetPerformanceCounter() + period;
  for (long i = 0; i < frames; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    if (i == 0) {
      const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
      std::fprintf(stderr, "carom_bare_window: first frame presented at %.6f\n", now);
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024);
    }
    const Uint64 t = SDL_GetPerformanceCounter();
    if (t < next) SDL_Delay(static_cast<Uint32>((next - t) * 1000 / SDL_GetPerformanceFrequency()));
    next += period;
  }
  Mix_CloseAudio();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  Mix_Quit();
  TTF_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
