/*
 * Places a level among the sixty shipped ones by two figures, its share of winning shots and its
 * widest winning run, and turns that place into a band and a nearest shipped level. difficulty_of
 * does the arithmetic against the fixed table; level_difficulty picks the figures out of a level's
 * proof and passes them on, and difficulty_label puts the result into words. A level without a
 * proof or without a win gives no difficulty and an empty label.
 */
#include "editor/difficulty.h"

#include <algorithm>
#include <cmath>

namespace carom::editor {

namespace {

// Made by carom-solve --all (docs/levels.json, the 720x480 rows); a test
// holds this table to that file.
constexpr ShippedFigures kShipped[] = {
    {1, 0.96, 173.5},
    {2, 0.3581, 40.1},
    {3, 0.1947, 23.2},
    {4, 0.1003, 10.9},
    {5, 0.0981, 3.5},
    {6, 0.1008, 11.3},
    {7, 0.0386, 7.0},
    {8, 0.0011, 0.8},
    {9, 0.0327, 8.6},
    {10, 0.0435, 6.8},
    {11, 0.0472, 7.6},
    {12, 0.0617, 4.4},
    {13, 0.02, 10.4},
    {14, 0.0469, 7.2},
    {15, 0.0281, 2.6},
    {16, 0.0572, 10.6},
    {17, 0.0361, 6.5},
    {18, 0.0321, 9.5},
    {19, 0.0284, 5.5},
    {20, 0.0486, 4.1},
    {21, 0.0189, 0.5},
    {22, 0.0233, 4.4},
    {23, 0.04, 8.0},
    {24, 0.0425, 7.2},
    {25, 0.0211, 4.8},
    {26, 0.0203, 7.3},
    {27, 0.0292, 5.4},
    {28, 0.0321, 15.8},
    {29, 0.0372, 3.4},
    {30, 0.0007, 1.2},
    {31, 0.0281, 3.6},
    {32, 0.0483, 9.0},
    {33, 0.0272, 4.8},
    {34, 0.0133, 7.5},
    {35, 0.0289, 6.9},
    {36, 0.0247, 5.5},
    {37, 0.0117, 3.1},
    {38, 0.0183, 0.6},
    {39, 0.01, 4.1},
    {40, 0.0278, 8.8},
    {41, 0.0038, 5.7},
    {42, 0.0057, 1.0},
    {43, 0.0216, 7.6},
    {44, 0.0461, 1.1},
    {45, 0.0145, 3.5},
    {46, 0.0117, 2.8},
    {47, 0.01, 5.4},
    {48, 0.0161, 6.5},
    {49, 0.0196, 9.7},
    {50, 0.0091, 2.0},
    {51, 0.0045, 4.5},
    {52, 0.0149, 13.6},
    {53, 0.008, 4.6},
    {54, 0.0136, 2.8},
    {55, 0.0017, 2.5},
    {56, 0.0113, 7.3},
    {57, 0.0107, 7.7},
    {58, 0.0086, 3.8},
    {59, 0.0049, 2.9},
    {60, 0.0038, 3.8}
};

}  // namespace

std::span<const ShippedFigures> shipped_figures() { return kShipped; }

Difficulty difficulty_of(double win_share, double widest_run) {
  auto place_of = [](double share, double run) {
    double easier_share = 0, easier_run = 0;
    for (const ShippedFigures& s : kShipped) {
      easier_share += s.win_share > share;
      easier_run += s.widest_run > run;
    }
    const double n = static_cast<double>(std::size(kShipped));
    // Both counts run from 0 to n, so the place stays within 0 … 1. Level 30's own figures have 59
    // greater shares and 54 wider runs: 113 / 120, about 0.94.
    return (easier_share + easier_run) / (2 * n);
  };
  Difficulty d;
  d.place = place_of(win_share, widest_run);
  const size_t bands = std::size(kBands);
  // A place of 0.94 times four bands is about 3.77, cut to index 3. The minimum is for place 1,
  // which would give index 4, past the end.
  d.band = kBands[std::min(bands - 1, static_cast<size_t>(d.place * static_cast<double>(bands)))];
  // No gap exceeds 1, so the first row always replaces this 2, and the strict comparison below
  // keeps the earlier row among equals.
  double nearest = 2;
  for (const ShippedFigures& s : kShipped) {
    const double gap = std::fabs(place_of(s.win_share, s.widest_run) - d.place);
    if (gap < nearest) nearest = gap, d.like = s.level;
  }
  return d;
}

std::optional<Difficulty> level_difficulty(const Level& level) {
  if (level.proof.empty()) return std::nullopt;
  const auto desktop = std::find_if(level.proof.begin(), level.proof.end(),
                                    [](const ProofFigures& f) { return f.display == "720x480"; });
  const ProofFigures& f = desktop != level.proof.end() ? *desktop : level.proof.front();
  if (f.win_share <= 0) return std::nullopt;
  // A proof keeps the run in tenths of a degree, the table in degrees: 35 becomes 3.5.
  return difficulty_of(f.win_share, f.widest_run / 10.0);
}

std::string difficulty_label(const Level& level) {
  const auto d = level_difficulty(level);
  return d ? std::string(d->band) + ", like level " + std::to_string(d->like) : "";
}

}  // namespace carom::editor
