// carom in the browser: the window front end's pieces (SDL2 renderer, mixer,
// input) driven by the browser's animation frames. The page (web/index.html)
// gives the command line: the display, the system family, the save folder.
//
// The game runs 60 frames a second whatever the screen's refresh rate: each
// animation frame runs the game frames that are due by then (none, one or a
// few) and shows only the last of them.
#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

#include "app/web_proof.h"
#include "app/web_sound.h"
#include "common/texts.h"
#include "editor/editor_screen.h"
#include "game/cli.h"
#include "game/data.h"
#include "game/replays.h"
#include "level/kinds.h"
#include "frontend/sdl_game.h"
#include "runtime/sdl/libraries.h"

using namespace carom;

namespace {

constexpr double kFrameMs = 1000.0 / kFrameRate;
// After a stall this long (a hidden tab, a slow device) the game goes on from
// where it was instead of racing through the frames it missed.
constexpr double kMaxBehindMs = 250;

// How long the page's bands of text (a link handed over, a replay or level
// that cannot be opened) stay on screen.
constexpr int kToldFrames = 360;

// Where the page puts a dropped file's bytes, and the most of them the game reads.
constexpr const char* kDropped = "/dropped";
constexpr size_t kMostDroppedBytes = std::max(kMostReplayBytes, editor::kMaxLevelBytes * 2);

// A text of the page: `which` 0 is the address's fragment, 1 the address the
// game's links open (the page's own, without its query or fragment).
std::string page_text(int which) {
  const int n = EM_ASM_INT({
    const s = $0 ? location.origin + location.pathname : (location.hash || String());
    return lengthBytesUTF8(s);
  }, which);
  if (n <= 0) return "";
  std::string out(static_cast<size_t>(n) + 1, '\0');
  EM_ASM({
    const s = $0 ? location.origin + location.pathname : (location.hash || String());
    stringToUTF8(s, $1, $2);
  }, which, out.data(), n + 1);
  out.resize(static_cast<size_t>(n));
  return out;
}

// The page's hand-over of links: the clipboard where the browser lets the
// page write it, else the address bar (web/index.html); the page answers
// through carom_link_handed().
class PageLinks final : public LinkHandOver {
 public:
  std::string address() const override { return page_text(1); }
  void hand_over(const std::string& link) override {
    EM_ASM({
      if (Module.handOverLink) Module.handOverLink(UTF8ToString($0));
    }, link.c_str());
  }
};

// Whether a file's text begins as a replay does (the reader then says what
// else is wrong with it).
bool looks_like_replay(const std::string& text) {
  const size_t at = text.find_first_not_of(" \t\r\n");
  return at != std::string::npos && text.compare(at, 12, "carom-replay") == 0;
}

// A replay or a level the game is to open once it is up: from the page's
// address, or from a file dropped on the page.
struct Opening {
  std::string text;
  std::string name;  // the dropped file's name; "" for the address
};

// The page's loop around the SDL front end: the animation frames, the
// canvas that fills the page, and the save written back to the browser.
class WebGame {
 public:
  WebGame(const GameData& data, const CliOptions& cli, const std::string& asset_dir, LinkHandOver& links)
      : data_(data), cli_(cli), prover_(data, cli.display_width, cli.display_height),
        game_(data, options(cli, asset_dir, links, &prover_)) {
    // The save folder lives in memory and is written back to the browser's
    // storage after every save.
    game_.ini().on_change([] {
      EM_ASM({
        if (Module.saveProgress) Module.saveProgress();
      });
    });
    coming_ = EM_ASM_INT({ return Module.caromPacksComing || 0; });
    rest_in_ = EM_ASM_INT({ return Module.caromRestFirst ? 1 : 0; }) != 0;
    game_.canvas().look_again(coming_ > 0);
    fit_canvas();
    std::cout << "carom: drawing with " << game_.window().renderer_name() << std::endl;
    open_shared_level();
    game_.world().start();
  }

  // Whether the page manages to keep the save folder in the browser's storage.
  void saves_kept(bool ok) { game_.ini().set_written_back(ok); }

  // A pack of the page's files has arrived (the page fetches what the first
  // screens do not need after the first frame): what could not be drawn is
  // looked for again, and the sound starts once its files are here.
  // `coming` is how many packs are still on their way.
  void pack_arrived(const std::string& pack, int coming) {
    coming_ = std::max(0, coming);
    game_.canvas().look_again(coming_ > 0);
    if (pack == "rest") rest_in_ = true;
    if (waiting_) {
      waiting_ = false;
      EM_ASM({
        if (Module.onLoading) Module.onLoading(false);
      });
    }
  }

  // The page's answer to a link handed over: on the clipboard, or in the address bar.
  void link_handed(bool copied) {
    tell(copied ? tr(game_.world(), "The link is copied: paste it where you share it")
                : tr(game_.world(), "The link is in the address bar: copy it from there"));
  }

  // A file dropped on the page (at most a little more than the bytes a
  // replay or a level may have): opened once the game is up.
  void dropped(std::string text, std::string name) { opening_ = Opening{std::move(text), std::move(name)}; }

  // One animation frame of the browser at `now` (milliseconds). Returns
  // false when the game has ended.
  bool frame(double now) {
    if (last_ < 0) {
      last_ = now;
      due_ = kFrameMs;  // the first animation frame shows the first game frame
    }
    due_ += now - last_;
    last_ = now;
    if (due_ > kMaxBehindMs) {
      dropped_ms_ += due_ - kFrameMs;
      due_ = kFrameMs;
    }

    // The page has no way to close the game: a quit event is not its to take.
    // A screen whose pictures or fonts are still on their way waits, behind
    // the page's loading screen, until they are here; what the player does
    // meanwhile waits in SDL's queue and comes after.
    if (waiting_) {
      dropped_ms_ += due_;
      due_ = 0;
      return true;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e) == 1) game_.take(e);
    fit_canvas();

    const Presence::Next next = game_.next_frame();
    if (next == Presence::Next::none) {
      dropped_ms_ += due_;
      due_ = 0;
      return true;
    }
    if (next == Presence::Next::last) due_ = std::max(due_, kFrameMs);  // the game hears of it in one more frame

    // A little slack, so that a screen of exactly 60 Hz whose frames come a
    // hair early still runs one game frame in each.
    int steps = static_cast<int>(std::floor((due_ + 0.5) / kFrameMs));
    due_ -= steps * kFrameMs;
    // The page's tests may hold the game at a frame (Module.caromHoldAt), to
    // take a picture of a moving scene at that very frame.
    const double hold = EM_ASM_DOUBLE({ return Module.caromHoldAt || 0; });
    if (hold > 0) steps = static_cast<int>(std::clamp(hold - static_cast<double>(frames_), 0.0, static_cast<double>(steps)));
    // What the page was given opens once start-up has fitted the display
    // (the logo's scene has begun), as the window's replay does.
    up_ = up_ || game_.world().scene_name() == "rm_logo";
    if (steps > 0 && up_ && opening_) open_given();
    if (up_ && !link_refused_.empty()) {
      tell(link_refused_.in(game_.world()));
      link_refused_ = {};
    }
    for (int i = 0; i < steps && !game_.world().ended(); ++i) {
      game_.frame(i == steps - 1);
      note_replay(frames_ + i + 1);
    }
    if (steps > 0) game_.present();
    if (steps > 0 && coming_ > 0 && game_.canvas().wanting() > 0) {
      waiting_ = true;
      EM_ASM({
        if (Module.onLoading) Module.onLoading(true);
      });
    }
    // The sound device and the sounds once the page has shown the game's
    // first frame and the sounds' pack is in: the browser's audio takes a
    // good part of a start.
    if (frames_ > 0 && rest_in_ && !sound_started_) {
      game_.audio().start();
      sound_started_ = true;
    }
    frames_ += steps;
    if (steps > 0) {
      // The scene's name only when it changes: a frame's own work on the
      // page is kept to a few numbers.
      const std::string& scene = game_.world().scene_name();
      const bool new_scene = scene != told_scene_;
      if (new_scene) told_scene_ = scene;
      EM_ASM({
        Module.caromFrames = $0;
        Module.caromDroppedMs = $1;  // time the game let pass without frames
        if ($2) Module.caromScene = UTF8ToString($2);
        if (Module.onFrames) Module.onFrames($0);
      }, static_cast<double>(frames_), dropped_ms_, new_scene ? scene.c_str() : nullptr);
    }
    return !game_.world().ended();
  }

 private:
  static SdlGameOptions options(const CliOptions& cli, const std::string& asset_dir, LinkHandOver& links,
                                editor::ProofService* prover) {
    SdlGameOptions o;
    o.os = cli.os;
    o.display_width = o.window_width = cli.display_width;
    o.display_height = o.window_height = cli.display_height;
    o.dpi = cli.dpi;
    o.asset_dir = asset_dir;
    o.data_dir = cli.data_dir;
    o.seed = cli.seed_or_random();
    // The page has no threads of its own: a hint is proven inside the
    // request (a few milliseconds; the search round a failed one, rarer, longer).
    o.hints = HintProofs::inside;
    // The browser plays the sound itself, off the page's main thread.
    o.audio = [asset_dir](const Assets& assets) { return std::make_unique<PageAudio>(assets, asset_dir, &std::cerr); };
    o.links = &links;
    // The editor's Prove runs in the page's workers.
    o.level_proofs = prover;
    // The page's packs after the first (web/index.html) come after the first frame.
    o.files_later = true;
    return o;
  }

  // How a replay being watched goes, for the page (and its tests):
  // Module.caromReplay is "playing" while one plays (since the frame count
  // Module.caromReplayFrom, the frame its level began in), "won" once its
  // board stands, with the frames it flew in Module.caromReplayFlight.
  void note_replay(long frame_count) {
    const World& w = game_.world();
    const bool on = w.visit.watch.on;
    const bool won = on && w.visit.launched >= 0 && w.exists(kinds::LevelCompleteMenu);
    const int state = won ? 2 : on ? 1 : 0;
    if (state == replay_state_) return;
    replay_state_ = state;
    EM_ASM({
      Module.caromReplay = $0 === 2 ? "won" : $0 === 1 ? "playing" : "";
      if ($0 === 1) Module.caromReplayFrom = $2;
      if ($0 === 2) Module.caromReplayFlight = $1;
    }, state, won ? static_cast<double>(w.frame() - 1 - w.visit.launched) : 0.0, static_cast<double>(frame_count));
  }

  // Says `text` on screen and on the console.
  void tell(const std::string& text) {
    std::string line = text;
    std::replace(line.begin(), line.end(), '\n', ' ');
    std::cerr << "carom: " << line << "\n";
    game_.tell(text, kToldFrames);
    EM_ASM({ Module.caromTold = UTF8ToString($0); }, text.c_str());
  }

  // What the page's address holds: a replay (#replay=...) is watched once the
  // game is up; a level (#play=... or #edit=...) opens then. A bad one is said
  // on screen once the game is up (in the player's language, read by then)
  // and the game goes on without it, at the menu.
  void open_shared_level() {
    const std::string hash = page_text(0);
    if (hash.empty()) return;
    if (is_replay_link(hash)) {
      opening_ = Opening{hash, ""};
      return;
    }
    const Reason why = hash.size() > editor::kMaxLevelBytes * 2 ? Reason("the link is too long for a level")
                                                                 : editor::open_level(game_.world(), hash);
    if (!why.empty()) link_refused_ = Reason("The link's level cannot be opened:") + Reason::as_is("\n") + why;
  }

  // Opens what waits: a replay is watched (when it wins on this display as
  // it won where it was made); a dropped level opens into play.
  void open_given() {
    const Opening o = std::move(*opening_);
    opening_.reset();
    World& w = game_.world();
    const bool from_link = o.name.empty();
    std::optional<Replay> replay;
    if (from_link || is_replay_link(o.text)) {
      Reason why;
      replay = read_replay_link(o.text, why);
      if (!replay) {
        return tell(from_link ? tr(w, "The link's replay cannot be played:") + "\n" + why.in(w)
                              : tr(w, "This file cannot be opened:") + "\n" + o.name + ": " + why.in(w));
      }
    } else if (looks_like_replay(o.text)) {
      Reason why;
      replay = read_replay_text(o.text, o.name, why);
      if (!replay) return tell(tr(w, "This file cannot be opened:") + "\n" + why.in(w));
    } else {
      if (o.text.size() > editor::kMaxLevelBytes * 2) {
        return tell(tr(w, "This file cannot be opened:") + "\n" + o.name + ": " + tr(w, "larger than a level or its link"));
      }
      if (const Reason why = editor::open_level(w, o.text); !why.empty()) {
        return tell(tr(w, "This file cannot be opened:") + "\n" + o.name + ": " + why.in(w));
      }
      editor::open_given_level(w);
      return;
    }
    std::string note;
    if (!replay_shows_here(data_, *replay, cli_.os, cli_.display_width, cli_.display_height, note, &w)) {
      std::string differs =
          replay_differences(*replay, data_.settings.version, cli_.display_width, cli_.display_height, &w);
      for (size_t at = differs.find("; "); at != std::string::npos; at = differs.find("; ", at)) differs.replace(at, 2, "\n");
      return tell(tr(w, "This replay does not win here: it was") + "\n" + differs);
    }
    if (!note.empty()) std::cerr << "carom: the replay: " << note << "\n";
    start_watching(w, *replay, note);
  }

  // The canvas fills the page, in device pixels: looked at when the page
  // says that its size or density may have changed (and at the start).
  void fit_canvas() {
    if (!EM_ASM_INT({
          if (Module.caromResized === false) return 0;
          if (Module.caromResized === undefined) {
            const again = () => { Module.caromResized = true; };
            addEventListener('resize', again);
            // A new density (the page zoomed, moved to another screen) may leave the size in CSS pixels as it was.
            (function watch() {
              matchMedia('(resolution: ' + devicePixelRatio + 'dppx)').addEventListener('change', () => { again(); watch(); }, { once: true });
            })();
          }
          Module.caromResized = false;
          return 1;
        })) {
      return;
    }
    const int w = EM_ASM_INT({ return window.innerWidth; });
    const int h = EM_ASM_INT({ return window.innerHeight; });
    const double ratio = emscripten_get_device_pixel_ratio();
    int ww = 0, wh = 0;
    SDL_Window* window = game_.window().window();
    SDL_GetWindowSize(window, &ww, &wh);
    if (w > 0 && h > 0 && (w != ww || h != wh || ratio != ratio_)) {
      ratio_ = ratio;
      SDL_SetWindowSize(window, w, h);
    }
  }

  const GameData& data_;
  const CliOptions cli_;
  WorkerProver prover_;  // made before the game, which holds it
  SdlGame game_;
  std::optional<Opening> opening_;
  Reason link_refused_;  // why the address's level cannot be opened, said once the game is up
  bool up_ = false;
  int replay_state_ = 0;  // what note_replay() told the page last
  double last_ = -1, due_ = 0, ratio_ = 0, dropped_ms_ = 0;
  long frames_ = 0;
  bool sound_started_ = false;
  int coming_ = 0;         // the page's packs still on their way
  bool rest_in_ = false;   // the pack with the sounds, fonts and the later screens' pictures is in
  bool waiting_ = false;   // for a pack: no frames until it is in
  std::string told_scene_;
};

std::unique_ptr<GameData> g_data;
std::unique_ptr<sdl::Libraries> g_libraries;
std::unique_ptr<WebGame> g_game;
PageLinks g_links;

EM_BOOL on_animation_frame(double now, void*) {
  if (g_game && g_game->frame(now)) return EM_TRUE;
  EM_ASM({
    if (Module.gameEnded) Module.gameEnded();
  });
  return EM_FALSE;
}

// Says on the page why the game cannot start, and gives the exit status.
int cannot_start(const std::string& why, int status) {
  std::cerr << "carom: " << why << "\n";
  EM_ASM({
    if (Module.cannotStart) Module.cannotStart(UTF8ToString($0));
  }, why.c_str());
  return status;
}

}  // namespace

// The phone's Back button (the page turns the browser's back navigation into
// a call here): a press and a release of the back key.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_back() {
  for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    e.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&e);
  }
}

// The page tells whether the browser's storage takes the saves (1) or
// refuses them (0): while it refuses, the game says that progress cannot be
// saved, as the window does when the disk refuses.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_saves_kept(int ok) {
  if (g_game) g_game->saves_kept(ok != 0);
}

// The page says that a pack of its files is in place (its name: "rest",
// "2x", "4x"), and how many are still coming. At the start the page's
// Module.caromPacksComing says how many there are.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_pack_arrived(const char* pack, int coming) {
  if (g_game) g_game->pack_arrived(pack ? pack : "", coming);
}

// The page's answer to a link the game handed over: 1 on the clipboard, 0
// in the address bar.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_link_handed(int copied) {
  if (g_game) g_game->link_handed(copied != 0);
}

// A file dropped on the page: the page writes its first bytes (a little more
// than a replay or a level may have) to kDropped in the page's memory and
// gives its name. A replay is watched, a level opened into play.
extern "C" EMSCRIPTEN_KEEPALIVE void carom_dropped(const char* name) {
  std::ifstream in(kDropped, std::ios::binary);
  std::string text(kMostDroppedBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  in.close();
  std::error_code ec;
  std::filesystem::remove(kDropped, ec);
  if (g_game) g_game->dropped(std::move(text), name && *name ? name : "the dropped file");
}

int main(int argc, char** argv) {
  std::string error;
  auto cli = parse_cli(argc, argv, error);
  if (!cli) return cannot_start(error, 2);
  const std::string asset_dir = "/assets";
  g_data = GameData::load_or_say(asset_dir, "", "carom", std::cerr);
  if (!g_data) return cannot_start("the game's data is damaged", 1);
  // The browser's WebGL draws with the graphics card or, failing that, with
  // the browser's own rasteriser, which is still faster than SDL's software
  // renderer: no need to ask which it is.
  setenv("CAROM_RENDERER", "accelerated", 0);
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  // Each animation frame takes the events that came since the last one, all
  // of them: no marker event pushed into the queue to end the taking (its
  // push and its clock read were a part of every frame's own work).
  SDL_SetHint(SDL_HINT_POLL_SENTINEL, "0");
  try {
    g_libraries = std::make_unique<sdl::Libraries>(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER);
    g_game = std::make_unique<WebGame>(*g_data, *cli, asset_dir, g_links);
  } catch (const std::exception& e) {
    return cannot_start(e.what(), 1);
  }
  emscripten_request_animation_frame_loop(on_animation_frame, nullptr);
  return 0;
}
