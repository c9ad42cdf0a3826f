/*
 * Reads a level file into memory with a limit on its size, and gives either its text or a short
 * reason why not.
 */
#include "tools/solve/proof.h"

#include <filesystem>
#include <fstream>

namespace carom::solve {

FileText read_level_file(const std::string& path) {
  FileText out;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    out.error = std::filesystem::exists(path, ec) ? "is not a file" : "no such file";
    return out;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    out.error = "cannot be read";
    return out;
  }
  // One byte over the limit is enough to tell that a file is too large without reading the rest.
  std::string text(editor::kMaxLevelBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  // Reaching the end early sets only the eof and fail bits.
  if (in.bad()) {
    out.error = "cannot be read";
  } else if (text.size() > editor::kMaxLevelBytes) {
    out.error = "larger than " + std::to_string(editor::kMaxLevelBytes / 1024) + " KiB";
  } else {
    out.text = std::move(text);
  }
  return out;
}

}  // namespace carom::solve
