// What the editor's Prove asks of the game: the solver run on the level off
// the game's main loop, on the player's display and the four display shapes
// the shipped levels are proven on, telling how far it has got.
#pragma once

#include <vector>

#include "editor/level_file.h"

namespace carom::editor {

struct ProofStatus {
  enum class State { idle, running, done } state = State::idle;
  double done = 0;                    // share of the shots played, 0 … 1
  long level_changes = -1;            // the editor's count of changes the proof was asked at
  std::vector<ProofFigures> figures;  // when done: one a display, the player's first
};

class ProofService {
 public:
  virtual ~ProofService() = default;
  // Starts proving `level`; nothing while a proof runs. `changes` comes back
  // in the status, so that a proof of a level since changed is told apart.
  virtual void start(const Level& level, long changes) = 0;
  virtual ProofStatus status() const = 0;
  // Called once a frame while a proof runs: a game without threads (the
  // page, the runner) proves one display a frame here, so that its frames
  // go on and the bar moves between the displays.
  virtual void advance() {}
  // Gives up the proof that runs, if any, without waiting for it: the proof
  // stops between shots and its status goes back to idle, with nothing found.
  virtual void stop() {}
};

}  // namespace carom::editor
