// carom-solve's side of made levels: the proof is the game's own (the
// editor's Prove gives the same figures); reading a level file from the disk
// is the tool's.
#pragma once

#include <string>
#include <vector>

#include "editor/level_file.h"
#include "game/level_proof.h"

namespace carom::solve {

using Proof = MadeProof;

inline Proof prove(const GameData& data, const editor::Level& level, const std::vector<Display>& displays,
                   const Options& options, const Progress& progress = {}) {
  return prove_made_level(data, level, displays, options, progress);
}

// A level file's text, read whole up to the size a level may have; the
// message says why not ("no such file", "larger than 32 KiB").
struct FileText {
  std::string text, error;
};
FileText read_level_file(const std::string& path);

}  // namespace carom::solve
