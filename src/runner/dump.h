// The state dump of the headless runner: one JSON object on one line.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "game/headless_game.h"

namespace carom {

// The state now. Takes the sounds started and the advertising calls made since
// the previous dump.
nlohmann::ordered_json dump_state(HeadlessGame& game);
// The same as one line of text, written without building the tree:
// dump_state(game).dump() character for character.
std::string dump_line(HeadlessGame& game);

}  // namespace carom
