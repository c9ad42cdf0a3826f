// Reads a JSON file; a missing or malformed one becomes an AssetError naming
// the file, and the line and column of a syntax error.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace carom {

nlohmann::json read_json_file(const std::string& file);

}  // namespace carom
