// The proof of a made level: the solver's figures for each display shape, as
// the level file's header keeps them.
#pragma once

#include <string>
#include <vector>

#include "editor/level_file.h"
#include "tools/solve/solver.h"

namespace carom::solve {

struct Proof {
  std::vector<LevelReport> reports;           // one a display, in the displays' order
  std::vector<editor::ProofFigures> figures;  // the same, with the widest winning run of each
  bool winnable() const;                      // won on every display
};

// Plays every shot of the options on each display. `progress` as the solver's.
Proof prove(const GameData& data, const editor::Level& level, const std::vector<Display>& displays,
            const Options& options, const Progress& progress = {});

// A level file's text, read whole up to the size a level may have; the
// message says why not ("cannot be read", "larger than 32 KiB").
struct FileText {
  std::string text, error;
};
FileText read_level_file(const std::string& path);

}  // namespace carom::solve
