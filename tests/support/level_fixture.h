// A made level from the editor's test fixtures, read and checked as the game reads one.
#pragma once

#include <stdexcept>
#include <string>

#include "editor/level_file.h"
#include "support/game_data.h"
#include "support/run_carom.h"

namespace carom::test {

inline editor::Level fixture_level(const std::string& name) {
  const editor::Read r = editor::read_level(slurp(std::string(CAROM_TEST_FIXTURES) + "/editor/" + name), game_data().kinds);
  if (!r.level) throw std::runtime_error(name + ": " + r.error);
  return *r.level;
}

}  // namespace carom::test
