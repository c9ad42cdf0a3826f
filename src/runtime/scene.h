// Scene data: a scene's size, its view and its placed instances, read from
// the scene files. The order of scenes is the game's own (see game/scenes).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"
#include "runtime/registry.h"

namespace carom {

struct Placement {
  const KindInfo* kind = nullptr;
  double x = 0, y = 0, angle = 0, xscale = 1, yscale = 1;
  std::string role;
};

struct SceneData {
  std::string name;
  int width = 0, height = 0;
  std::vector<Placement> instances;
  View view;  // view 0; by default the whole scene
  // For a scene the game puts while it runs (a level made in the editor):
  // the level whose per-level rules its instances follow; 0 for none, and
  // for the scenes of the order, whose names tell their levels.
  int rules_level = 0;
  // For a put scene: the scene that going on from it (a level's next
  // button) enters, since no scene follows it in the order.
  std::string next_scene;
};

// Reads one scene file. Throws AssetError naming the file and the place of
// the fault.
SceneData load_scene_file(const std::string& file, const Registry& kinds);
// The same for the text of a scene file; `file` names it in messages.
SceneData load_scene_text(const std::string& text, const std::string& file, const Registry& kinds);
// The two ways load_scene_text reads: the quick reader of plain JSON (see
// runtime/plain_json.h), which declines (nullopt) a file that is not plain
// or not a good scene, and the general parser, which reads any JSON and
// says what is wrong. Where the quick one reads a scene, the general one
// reads the same.
std::optional<SceneData> read_plain_scene(const std::string& text, const Registry& kinds);
SceneData parse_scene_text(const std::string& text, const std::string& file, const Registry& kinds);

// Loads the named scenes from `dir`, taking a file from `override_dir` (when
// not empty) in place of the built-in one of the same name.
std::vector<SceneData> load_scenes(const std::vector<std::string>& names, const std::string& dir,
                                   const std::string& override_dir, const Registry& kinds);

}  // namespace carom
