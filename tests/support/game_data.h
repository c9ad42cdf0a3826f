// The game's data with the real assets, as the tests and the benchmarks play
// it: loaded once for each folder of scenes that replace built-in ones.
#pragma once

#include <string>
#include <vector>

#include "game/headless_game.h"

namespace carom::test {

// The source tree's asset folder.
std::string asset_dir();

// The real kinds, assets and scenes; `scene_dir`, when given, holds scene
// files that replace the built-in ones of the same name. Loaded at the first
// call for each folder and kept for the run.
const GameData& game_data(const std::string& scene_dir = "");

// The names of the scenes a runner script may go to: the built-in ones and
// the editor's.
std::vector<std::string> scene_names();

}  // namespace carom::test
