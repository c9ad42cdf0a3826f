// Proofs of made levels: the solver's figures for each display, as the level
// file's header keeps them, and the editor's Prove run on a thread of its own
// (or inside the request, where the game has no threads).
#pragma once

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "editor/proof_service.h"
#include "game/solver.h"

namespace carom {

struct MadeProof {
  std::vector<solve::LevelReport> reports;    // one a display, in the displays' order
  std::vector<editor::ProofFigures> figures;  // the same, with the widest winning run of each
  bool winnable() const;                      // won on every display
};

// Plays every shot of the options on each display.
MadeProof prove_made_level(const GameData& data, const editor::Level& level,
                           const std::vector<solve::Display>& displays, const solve::Options& options,
                           const solve::Progress& progress = {});

// The displays the editor proves on: the player's, then the four shapes.
std::vector<solve::Display> proof_displays(int width, int height);

class LevelProver final : public editor::ProofService {
 public:
  LevelProver(const GameData& data, int display_width, int display_height, bool threaded);
  ~LevelProver() override;
  LevelProver(const LevelProver&) = delete;
  LevelProver& operator=(const LevelProver&) = delete;

  void start(const editor::Level& level, long changes) override;
  editor::ProofStatus status() const override;
  void advance() override;
  void stop() override;
  // Shots the worker has played of the proof it runs or ran last, and
  // whether the worker still runs (a proof given up, until its shot ends).
  long shots_played() const { return shots_; }
  bool working() const { return working_; }

 private:
  void run(editor::Level level);

  const GameData& data_;
  std::vector<solve::Display> displays_;
  bool threaded_;
  mutable std::mutex m_;
  editor::ProofStatus status_;
  std::atomic<double> done_{0};
  std::atomic<bool> stop_{false};
  std::atomic<long> shots_{0};
  std::atomic<bool> working_{false};  // raised to give up the proof; the worker's shots look at it
  std::thread worker_;
  editor::Level pending_;  // without threads: the level proven a display a frame
};

}  // namespace carom
