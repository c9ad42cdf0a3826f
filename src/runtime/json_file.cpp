#include "runtime/json_file.h"

#include <fstream>
#include <sstream>

#include "runtime/assets.h"

namespace carom {

nlohmann::json read_json_file(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw AssetError(file + ": cannot be read");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string text = ss.str();
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // Turn the byte offset into a line and column.
    const size_t at = e.byte == 0 ? 0 : std::min(text.size(), static_cast<size_t>(e.byte - 1));
    int line = 1, col = 1;
    for (size_t i = 0; i < at; ++i) {
      if (text[i] == '\n') {
        ++line;
        col = 1;
      } else {
        ++col;
      }
    }
    throw AssetError(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": not valid JSON");
  }
}

}  // namespace carom
