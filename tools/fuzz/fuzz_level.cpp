// Made levels from outside: any text, as a level file or as a share link, is
// a level or a clear refusal; a level read is written back to the same level,
// and the packing under a link unfolds within its bound or not at all.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/kinds.h"
#include "editor/level_file.h"
#include "editor/pack.h"
#include "level/brick_motion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const carom::Registry kinds = carom::game_kinds();
  const std::string text(reinterpret_cast<const char*>(data), size);
  namespace editor = carom::editor;
  const editor::Read read = editor::read_level_or_link(text, kinds);
  if (read.level) {
    const editor::Read again = editor::read_level(editor::level_text(*read.level), kinds);
    if (!again.level || !(*again.level == *read.level)) std::abort();
    // A brick's motion is kept in one spelling, and reaches the played scene as that motion.
    const auto scene = editor::made_scene(*read.level, "");
    for (size_t i = 0; i < read.level->pieces.size(); ++i) {
      const std::string& motion = read.level->pieces[i].motion;
      if (motion.empty()) continue;
      const auto m = carom::parse_motion(motion);
      const auto played = carom::motion_of_role(scene->instances[i].role);
      if (!m || carom::motion_text(*m) != motion || !played || !(*played == *m)) std::abort();
    }
  } else if (read.error.empty()) {
    std::abort();  // a refusal always says why
  }
  // The bytes as a link's packing, past the base64 layer.
  if (const auto unfolded = editor::decompress(text, editor::kMaxLevelBytes)) {
    if (unfolded->size() > editor::kMaxLevelBytes) std::abort();
    editor::read_link("#play=1" + editor::base64url(text), kinds);
  }
  return 0;
}
