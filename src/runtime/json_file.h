// Reads a JSON file; a missing or malformed one becomes an AssetError naming
// the file, and the line and column of a syntax error or of a number too
// large for a double.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace carom {

nlohmann::json read_json_file(const std::string& file);
// A whole file's text; one that cannot be read is an AssetError naming it.
std::string read_text_file(const std::string& file);
// The same for text already read; `file` names it in messages.
nlohmann::json parse_json_text(const std::string& text, const std::string& file);

}  // namespace carom
