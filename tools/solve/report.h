// The solver's reports: docs/levels.json (a contract: other tools replay its
// shots through the headless runner) and docs/levels.md (for designers).
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/solve/solver.h"

namespace carom::solve {

nlohmann::ordered_json reports_json(const std::vector<LevelReport>& reports);
// `options` say how the shots were chosen, for the table's heading.
std::string reports_markdown(const std::vector<LevelReport>& reports, const Options& options);

}  // namespace carom::solve
