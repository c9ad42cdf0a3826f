#include "frontend/sdl_game.h"

#include <filesystem>
#include <iostream>

namespace carom {

namespace {

bool is_fullscreen_key(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

}  // namespace

SdlGame::SdlGame(const GameData& data, const SdlGameOptions& o)
    : fullscreen_keys_(o.fullscreen_keys),
      art_(sdl::ArtTables::load(o.asset_dir)),
      window_("carom", o.window_width, o.window_height,
              (std::filesystem::path(o.asset_dir) / "icons" / "carom.png").string()),
      canvas_(window_.renderer(), art_, &std::cerr),
      audio_(data.assets, o.asset_dir, &std::cerr, o.sound),
      system_(o.os, o.display_width, o.display_height, o.dpi),
      ini_(o.data_dir, &std::cerr) {
  const Machine machine{.canvas = &canvas_, .audio = &audio_, .system = &system_, .ini = &ini_};
  game_ = std::make_unique<Game>(data, machine, o.seed, o.hints);
}

SdlGame::~SdlGame() = default;

bool SdlGame::take(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return false;
  const bool ours = e.type != SDL_WINDOWEVENT || e.window.windowID == window_.id();
  if (ours && focus_.swallow(e)) return true;  // the focusing click: no part of the game sees it
  if (e.type == SDL_WINDOWEVENT) {
    if (!ours) return true;
    switch (e.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED: hidden_ = false; break;
      default: break;
    }
    return true;
  }
  if (fullscreen_keys_ && is_fullscreen_key(e)) {
    window_.toggle_fullscreen();
    return true;
  }
  input_.take(e, canvas_.map(), window_.size());
  return true;
}

Presence::Next SdlGame::next_frame() {
  presence_.set_away(hidden_ || !focus_.focused());
  audio_.set_suspended(presence_.away());
  return presence_.next(world());
}

void SdlGame::frame(bool shown) {
  input_.deliver(world());
  world().step();
  notice_.frame(ini_.unsaved());
  if (!shown) return;
  world().draw();
  notice_.draw(canvas_, world().view());
}

std::string window_data_dir() {
  char* p = SDL_GetPrefPath("", "carom");
  if (!p) return "";
  std::string dir = p;
  SDL_free(p);
  if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace carom
