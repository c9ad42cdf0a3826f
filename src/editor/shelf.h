// "My levels": the levels the player made and shared, and those opened from
// a file or a link, each a level file in the game's storage beside the save
// (made-N.json, opened-N.json), kept as the save is kept.
#pragma once

#include <string>
#include <vector>

#include "editor/level_file.h"
#include "runtime/ini.h"

namespace carom::editor {

inline constexpr const char* kMadePrefix = "made-";
inline constexpr const char* kOpenedPrefix = "opened-";
inline constexpr int kShelfSize = 100;  // levels of each kind kept at most

struct ShelfEntry {
  std::string file;
  Level level;
};

// The sound levels of the storage, made ones first; a damaged file is passed by.
std::vector<ShelfEntry> shelf(const IniStore& store, const Registry& kinds);

// Saves a level under `file`, or under a new name of `prefix` when `file` is
// empty (and then tells the name in `file`). "" when saved, else why not.
std::string shelve(IniStore& store, const Level& level, const std::string& prefix, std::string& file);

}  // namespace carom::editor
