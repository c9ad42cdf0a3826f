// carom --level FILE: the made level a game is started with, read from the
// disk (at most the bytes a level may have) and handed to the editor, which
// checks it and opens it once the game is up. A bad file is told on `err` as
// "carom: FILE: what is wrong", and the game goes on without it.
#pragma once

#include <ostream>
#include <string>

#include "runtime/world.h"

namespace carom {

void open_level_option(World& w, const std::string& file, std::ostream& err);

}  // namespace carom
