/*
 * Starts SDL and SDL_ttf in the constructor and stops them in reverse order in the destructor.
 */
#include "runtime/sdl/libraries.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <string>

namespace carom::sdl {

Libraries::Libraries(Uint32 subsystems) : subsystems_(subsystems) {
  if (SDL_InitSubSystem(subsystems) != 0) throw SdlError(std::string("cannot start SDL: ") + SDL_GetError());
  if (TTF_Init() != 0) {
    // A constructor that throws never gets its destructor run, so SDL is stopped here.
    SDL_QuitSubSystem(subsystems);
    throw SdlError(std::string("cannot start the font library: ") + TTF_GetError());
  }
  IMG_Init(IMG_INIT_PNG);
}

Libraries::~Libraries() {
  TTF_Quit();
  SDL_QuitSubSystem(subsystems_);
}

}  // namespace carom::sdl
