// The game on one platform: the world made once, with every service set. The
// platform brings what belongs to the machine (drawing, sound, the display,
// the save folder, an advertising service where there is one); the game
// brings the rest: its settings, the events of each frame and the effects
// drawn from them over the frame, and the hints' proofs. The headless game
// (game/headless_game.h) and the SDL front end (frontend/sdl_game.h) each make
// one; a new service is set here, once, for all of them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "game/data.h"
#include "game/hints.h"
#include "game/navigation.h"
#include "runtime/effects.h"
#include "runtime/events.h"
#include "runtime/ini.h"
#include "runtime/platform.h"
#include "runtime/world.h"

namespace carom {

class LevelProver;

// The machine's side of the platform: each one the front end's own.
struct Machine {
  Canvas* canvas = nullptr;  // nullptr: no frame is drawn and no event kept (the solver)
  Audio* audio = nullptr;
  System* system = nullptr;
  IniStore* ini = nullptr;
  AdService* ads = nullptr;  // nullptr: no adverts
  LinkHandOver* links = nullptr;  // nullptr: links are kept in files only
};

// Where the hints' proofs run.
enum class HintProofs {
  none,     // no hints (copies, tools)
  inside,   // at once, inside the request (the runner, the page: no threads)
  threaded  // on threads of their own (the window)
};

class Game {
 public:
  // The game runs on the data's scenes, which it shares with every other
  // game: `data` and every part of `machine` must outlive it.
  Game(const GameData& data, const Machine& machine, uint64_t seed, HintProofs hints);
  // A copy of `from` as it stands between frames, on a machine of its own,
  // made in the storage of `spare` where it can. It proves no hints.
  Game(const Game& from, const Machine& machine, std::vector<std::unique_ptr<Instance>> spare = {});
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;
  ~Game();

  World& world() { return *world_; }
  const World& world() const { return *world_; }
  // The pad and the focus ring: every front end's keys and pads go through it.
  Navigator& navigator() { return nav_; }
  // One frame: the navigator's part (a tap's second half, the stick), then the world's.
  void step() {
    nav_.before_step(*world_);
    world_->step();
  }
  // The events of the last frames; the effects are drawn from them.
  const EventLog& events() const { return events_; }

 private:
  Platform platform(const Machine& machine);

  EventLog events_;
  Effects effects_;
  Navigator nav_;
  std::unique_ptr<FocusRingCanvas> ring_canvas_;   // the focus ring over each frame
  std::unique_ptr<EffectsCanvas> effects_canvas_;  // the effects over each frame
  std::unique_ptr<HintProver> hints_;
  std::unique_ptr<LevelProver> proofs_;  // the editor's Prove
  std::unique_ptr<World> world_;
};

}  // namespace carom
