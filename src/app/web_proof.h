// The editor's Prove in the browser: the level handed to the page's workers
// (web/prove.mjs), which prove it on other cores while the game's frames go
// on; where the page cannot start workers, or a worker fails, the proof runs
// inside the game's frames instead, a display a frame.
#pragma once

#include <string>

#include "editor/proof_service.h"
#include "game/data.h"
#include "game/level_proof.h"

namespace carom {

class WorkerProver final : public editor::ProofService {
 public:
  WorkerProver(const GameData& data, int display_width, int display_height);

  void start(const editor::Level& level, long changes) override;
  editor::ProofStatus status() const override;
  void advance() override;
  void stop() override;

 private:
  // The workers' proof failed: the level is proven in the frames instead.
  void fall_back(const std::string& why);

  const GameData& data_;
  int width_, height_;
  LevelProver frames_;       // the proof a display a frame
  bool in_frames_ = false;   // the running or last proof is that one
  editor::ProofStatus status_;
  editor::Level level_;      // the level the workers prove
};

}  // namespace carom
