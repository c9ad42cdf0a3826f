// SDL and its image and font libraries, started for as long as an instance
// lives. Instances may nest; each one starts only the subsystems asked for.
#pragma once

#include <SDL.h>

#include <stdexcept>

namespace carom::sdl {

struct SdlError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class Libraries {
 public:
  // `subsystems` as for SDL_InitSubSystem (0: none, for offscreen drawing).
  // Throws SdlError when SDL or the font library cannot start.
  explicit Libraries(Uint32 subsystems);
  ~Libraries();
  Libraries(const Libraries&) = delete;
  Libraries& operator=(const Libraries&) = delete;

 private:
  Uint32 subsystems_;
};

}  // namespace carom::sdl
