/*
 * Loads the game's data at most once per scene folder, behind one lock, and builds the scene name
 * list from the default folder's entry.
 */
#include "support/game_data.h"

#include <map>
#include <memory>
#include <mutex>

#include "editor/editor_screen.h"
#include "progress/progress.h"

namespace carom::test {

std::string asset_dir() { return CAROM_SOURCE_ASSETS; }

const GameData& game_data(const std::string& scene_dir) {
  static std::mutex guard;
  static std::map<std::string, std::unique_ptr<GameData>> cache;
  const std::lock_guard<std::mutex> lock(guard);
  auto& d = cache[scene_dir];
  // A load that throws leaves the entry null, so the next call tries again.
  if (!d) d = GameData::load(asset_dir(), scene_dir);
  return *d;
}

std::vector<std::string> scene_names() {
  std::vector<std::string> out;
  for (const SceneData& s : game_data().scenes) out.push_back(s.name);
  out.insert(out.end(), {editor::kEditorScene, progress::kMadeScene, editor::kShelfScene});
  return out;
}

}  // namespace carom::test
