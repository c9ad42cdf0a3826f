/*
 * Reads a level file and passes its text to the editor, gathering any fault in `why`, which stays
 * empty on success.
 */
#include "game/level_option.h"

#include <filesystem>
#include <fstream>

#include "editor/editor_screen.h"

namespace carom {

void open_level_option(World& w, const std::string& file, std::ostream& err) {
  if (file.empty()) return;
  std::error_code ec;
  std::string why;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = std::filesystem::exists(file, ec) ? "is not a file" : "no such file";
  } else {
    std::ifstream in(file, std::ios::binary);
    // Link text is longer than the level it packs; a file may hold either.
    std::string text(editor::kMaxLevelBytes * 2 + 1, '\0');
    // A short file sets the stream's fail bit, which is normal here, so only bad() counts as an
    // error. The buffer's one extra byte reveals a file over the limit.
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) why = "cannot be read";
    else if (text.size() > editor::kMaxLevelBytes * 2) why = "larger than a level or its link";
    else why = editor::open_level(w, text).english();
  }
  if (!why.empty()) err << "carom: " << file << ": " << why << "\n";
}

}  // namespace carom
