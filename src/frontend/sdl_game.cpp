/*
 * Runs the game on an SDL window, one queue event and one frame at a time. Events pass through
 * take, which drops or uses some and hands the rest to the input; next_frame then settles what the
 * next frame is and holds the sound while the game is away. A frame delivers the gathered input,
 * steps the game and, if shown, draws it with the bands on top, and present puts it on the screen.
 * The screenshot key only sets a flag, which present acts on.
 */
#include "frontend/sdl_game.h"

#include <ctime>
#include <filesystem>
#include <iostream>

#include "common/texts.h"
#include "frontend/window_place.h"
#include "runtime/sdl/offscreen.h"

namespace carom {

namespace {

// Repeats are refused so that holding the key toggles once. Enter counts only with Alt held; plain
// Enter goes on to the game's input.
bool is_fullscreen_key(const SDL_Event& e) {
  if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
  const SDL_Keycode k = e.key.keysym.sym;
  return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT));
}

}  // namespace

// Members are made in the order the header declares them, whatever this list says: the canvas
// needs the window's renderer and the art, so both must stay declared before it.
SdlGame::SdlGame(const GameData& data, const SdlGameOptions& o)
    : fullscreen_keys_(o.fullscreen_keys),
      screenshot_key_(o.screenshot_key),
      art_(sdl::ArtTables::load(o.asset_dir, o.files_later)),
      window_("carom", o.window_width, o.window_height,
              (std::filesystem::path(o.asset_dir) / "icons" / "carom.png").string()),
      canvas_(window_.renderer(), art_, &std::cerr),
      audio_(o.audio ? o.audio(data.assets)
                     : std::make_unique<sdl::MixerAudio>(data.assets, o.asset_dir, &std::cerr, o.sound)),
      system_(o.os, o.display_width, o.display_height, o.dpi),
      ini_(o.data_dir, &std::cerr) {
  const Machine machine{.canvas = &canvas_, .audio = audio_.get(), .system = &system_, .ini = &ini_, .links = o.links,
                        .level_proofs = o.level_proofs};
  // The game gets pointers to the members above. It is declared last, so it is made after them and
  // destroyed before them.
  game_ = std::make_unique<Game>(data, machine, o.seed, o.hints);
}

SdlGame::~SdlGame() = default;

bool SdlGame::take(const SDL_Event& e) {
  if (e.type == SDL_QUIT) return false;
  // Events of other kinds count as ours; only a window event can name another window.
  const bool ours = e.type != SDL_WINDOWEVENT || e.window.windowID == window_.id();
  if (ours && focus_.swallow(e)) return true;  // the focusing click: no part of the game sees it
  if (e.type == SDL_WINDOWEVENT) {
    if (!ours) return true;
    // Two switches, because shown, restored and maximized events matter to both: they end the
    // hidden state and also call for a whole redraw.
    switch (e.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: hidden_ = true; break;
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_MAXIMIZED: hidden_ = false; break;
      default: break;
    }
    switch (e.window.event) {
      // The window's pixels may be new or lost: the next frame is drawn whole.
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESIZED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: canvas_.forget_shown(); break;
      default: break;
    }
    return true;
  }
  if (screenshot_key_ && e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.sym == SDLK_F12) {
    // Only noted here; present takes the shot, once the frame is drawn.
    shot_asked_ = true;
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
  // Either reason is enough: a visible window without the focus is away too.
  presence_.set_away(hidden_ || !focus_.focused());
  audio_->set_suspended(presence_.away());
  return presence_.next(world());
}

void SdlGame::frame(bool shown) {
  // Input goes in before the step so that this step acts on it; the save state is read after, so a
  // save that fails in the step counts in this frame.
  input_.deliver(world(), game_->navigator());
  game_->step();
  notice_.frame(ini_.unsaved());
  // Counted in frames that are not shown as well, so skipped drawing does not prolong the band.
  if (shot_left_ > 0) --shot_left_;
  if (!shown) return;
  world().draw();
  notice_.draw(canvas_, world().view(), tr(world(), SaveNotice::kText));
  if (shot_left_ > 0) notice_band(canvas_, world().view(), shot_told_);
}

void SdlGame::tell(const std::string& text, int frames) {
  shot_told_ = text;
  shot_left_ = frames;
}

void SdlGame::present() {
  // The pixels are read first, since SDL leaves the back buffer undefined after a present.
  if (shot_asked_) screenshot();
  SDL_RenderPresent(window_.renderer());
}

// The frame as the player sees it, without the band of an earlier shot, into
// the pictures folder (or the data folder), under a name of its own.
void SdlGame::screenshot() {
  // Cleared before anything can fail, so a failed shot is not tried again at each present.
  shot_asked_ = false;
  sdl::Image image;
  if (!window_.read_pixels(image.pixels, image.width, image.height)) {
    shot_told_ = tr(world(), "No screenshot: the frame cannot be read");
    shot_left_ = 180;
    std::cerr << "carom: cannot read the frame for a screenshot: " << SDL_GetError() << "\n";
    return;
  }
  namespace fs = std::filesystem;
  std::string dir = pictures_dir();
  if (dir.empty()) dir = ini_.dir();
  const std::time_t now = std::time(nullptr);
  // Stays empty if the local time cannot be had; the name is then "carom-.png".
  char stamp[32] = "";
  if (const std::tm* t = std::localtime(&now)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H%M%S", t);
  fs::path file = fs::path(dir) / (std::string("carom-") + stamp + ".png");
  std::error_code ec;
  // Shots within one second share a stamp: the second gets "-2", the next "-3", up to "-99".
  for (int n = 2; fs::exists(file, ec) && n < 100; ++n) {
    file = fs::path(dir) / (std::string("carom-") + stamp + "-" + std::to_string(n) + ".png");
  }
  std::string error;
  if (sdl::write_png(image, file.string(), error)) {
    // Set only on success, so a failed shot leaves the path of the last good one.
    shot_file_ = file.string();
    shot_told_ = tr(world(), "Screenshot saved: ") + shot_file_;
    std::cout << "carom: screenshot saved to " << shot_file_ << std::endl;
  } else {
    shot_told_ = tr(world(), "No screenshot: cannot write in ") + dir;
    std::cerr << "carom: " << error << "\n";
  }
  shot_left_ = 180;  // three seconds
}

// SDL makes the folder if needed and returns memory that must go back through SDL_free. Its
// closing separator is cut, but a path of one character stays whole, so a bare "/" is kept.
std::string window_data_dir() {
  char* p = SDL_GetPrefPath("", "carom");
  if (!p) return "";
  std::string dir = p;
  SDL_free(p);
  if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
  return dir;
}

}  // namespace carom
