/*
 * Builds the world of a game, fresh from the data or copied from another game, and ties the
 * machine's services to it. Both constructors call platform() while world_ is still null, so the
 * canvases get lambdas that look the world up at each use. The provers are made before that call,
 * because platform() hands out hints_ as it then stands.
 */
#include "game/game.h"

#include "editor/editor_screen.h"
#include "game/level_proof.h"

namespace carom {

Game::Game(const GameData& data, const Machine& machine, uint64_t seed, HintProofs hints) : effects_(data.assets) {
  if (hints != HintProofs::none) {
    const ProofSetting setting{machine.system->os(), machine.system->display_width(),
                               machine.system->display_height()};
    hints_ = std::make_unique<HintProver>(data, setting, hints == HintProofs::threaded);
    proofs_ = std::make_unique<LevelProver>(data, setting.display_width, setting.display_height,
                                            hints == HintProofs::threaded);
  }
  world_ = std::make_unique<World>(data.kinds, data.assets, World::SharedScenes{data.scenes}, platform(machine), seed);
  editor::put_editor_scenes(*world_);
  world_->keep<editor::EditorState>().prover = proofs_.get();
  world_->settings = data.settings;
}

// hints_ stays null here, so the copy's platform offers no hint service; the navigator starts
// afresh.
Game::Game(const Game& from, const Machine& machine, std::vector<std::unique_ptr<Instance>> spare)
    : events_(from.events_), effects_(from.effects_) {
  world_ = std::make_unique<World>(*from.world_, platform(machine), std::move(spare));
}

// world_ is declared last and so destroyed first, while the canvases and provers it points to
// still stand.
Game::~Game() = default;

Platform Game::platform(const Machine& m) {
  Platform p;
  if (m.canvas) {
    ring_canvas_ = std::make_unique<FocusRingCanvas>(*m.canvas, nav_, [this]() -> const World* { return world_.get(); });
    effects_canvas_ =
        std::make_unique<EffectsCanvas>(*ring_canvas_, effects_, events_, [this] { return world_ ? world_->drawn_frame() : 0L; });
    p.canvas = effects_canvas_.get();
    p.events = &events_;
  }
  p.audio = m.audio;
  p.system = m.system;
  p.ini = m.ini;
  p.ads = m.ads;
  p.hints = hints_.get();
  p.links = m.links;
  return p;
}

}  // namespace carom
