/*
 * Reads two user preferences from the platform afresh at each call; where nothing can be read,
 * reduced motion counts as not asked for and the language is empty.
 */
#include "runtime/sdl/system.h"

#include <cstdlib>
#include <fstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace carom::sdl {

bool SdlSystem::asks_reduced_motion() const {
#if defined(__EMSCRIPTEN__)
  return EM_ASM_INT({
    return window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches ? 1 : 0;
  }) != 0;
#elif defined(_WIN32)
  BOOL animate = TRUE;
  return SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &animate, 0) && !animate;
#else
  // GTK desktops keep it as gtk-enable-animations in their settings file.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  // A relative XDG_CONFIG_HOME is passed over for HOME, since the XDG rules accept absolute paths
  // only.
  const std::string dir = config && *config == '/' ? config : home && *home ? std::string(home) + "/.config" : "";
  if (dir.empty()) return false;
  std::ifstream in(dir + "/gtk-3.0/settings.ini");
  for (std::string line; std::getline(in, line);) {
    // Blanks go first, so "gtk-enable-animations = 0" matches too; a file that cannot be opened
    // gives no lines.
    std::string compact;
    for (char c : line) {
      if (c != ' ' && c != '\t' && c != '\r') compact += c;
    }
    if (compact == "gtk-enable-animations=false" || compact == "gtk-enable-animations=0") return true;
  }
  return false;
#endif
}

std::string SdlSystem::language() const {
  std::string out;
  // The list is in order of preference, so the first entry decides: en with US gives en-US.
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      out = locales[0].language;
      if (locales[0].country) out += std::string("-") + locales[0].country;
    }
    SDL_free(locales);
  }
  return out;
}

}  // namespace carom::sdl
