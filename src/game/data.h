// What every run of the game reads once: its kinds, assets, scenes, shipped
// hints and the build's settings; and where they and the save file lie.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "game/hints.h"
#include "runtime/assets.h"
#include "runtime/registry.h"
#include "runtime/scene.h"
#include "runtime/world.h"

namespace carom {

// Shared by every game of a run (a copy, a proof, a shot): none changes it.
struct GameData {
  Registry kinds;
  Assets assets;
  std::vector<SceneData> scenes;
  std::vector<ShippedHint> hints;  // from hints.json, when it is there
  Settings settings;  // the build's settings: the advertising identifiers from ads.cfg, when it is there
  // Throws AssetError naming the bad file.
  static std::unique_ptr<GameData> load(const std::string& asset_dir, const std::string& scene_override_dir);
  // The same, but a bad file is told on `err` as "<program>: <fault>" and
  // gives nullptr.
  static std::unique_ptr<GameData> load_or_say(const std::string& asset_dir, const std::string& scene_override_dir,
                                               const std::string& program, std::ostream& err);
};

// The asset folder: beside the binary when installed or built, else the source tree's.
std::string find_asset_dir(const std::string& argv0);
// The per-user data folder of this system (XDG_DATA_HOME or ~/.local/share;
// %APPDATA% on Windows).
std::string default_data_dir();

}  // namespace carom
