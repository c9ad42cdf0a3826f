// How hard a made level is, on the shipped levels' own scale: where its share
// of winning shots and its widest winning run fall among those of the sixty
// shipped levels on the desktop display (docs/levels.md), said as a band and
// as the shipped level nearest it.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "editor/level_file.h"

namespace carom::editor {

// A shipped level's figures on the 720x480 display, as docs/levels.json has them.
struct ShippedFigures {
  int level;
  double win_share;   // 0 … 1
  double widest_run;  // degrees
};
std::span<const ShippedFigures> shipped_figures();

// The bands, easiest first; each takes a quarter of the scale.
inline constexpr const char* kBands[] = {"Easy", "Medium", "Hard", "Very hard"};

struct Difficulty {
  double place = 0;   // 0: no shipped level is easier … 1: every one is
  const char* band = kBands[0];
  int like = 1;       // the shipped level whose place is nearest (the lowest of equals)
};

// The place is the mean of two shares of the shipped levels: those that more
// shots win, and those with a wider winning run.
Difficulty difficulty_of(double win_share, double widest_run_degrees);

// A level's difficulty from its proof (its 720x480 figures where it has
// them, else the first); nothing for a level not proven or that cannot be won.
std::optional<Difficulty> level_difficulty(const Level& level);
// "Hard, like level 37", as the level file's header says it; "" for none.
std::string difficulty_label(const Level& level);

}  // namespace carom::editor
