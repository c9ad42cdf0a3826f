// The save file "Levels.ini" and the five procedures that move progress
// between it and the shared flags. Every procedure opens the file, makes its
// reads or its one write in the section "Levels", and closes it again.
#pragma once

#include <optional>
#include <string>

namespace carom {
class World;
}

namespace carom::progress {

inline constexpr const char* kFile = "Levels.ini";
inline constexpr const char* kSection = "Levels";
inline constexpr const char* kLevelKey = "Level";

// The level number of a scene: rm_level1 … rm_level60 are levels 1 … 60; no
// other scene has one.
std::optional<int> level_number(const std::string& scene);
// The scene where a level made in the game is played (the editor's, or one
// opened from a file or a link). It has no level number: nothing played
// there touches the save file.
inline constexpr const char* kMadeScene = "rm_made";
// The level whose per-level rules (moving hazards, turning blades, moving
// stars) the running scene follows: its level number, or for a made level
// the level its file names; 0 for none.
int rules_level(const World& w);

// "Level" + N + M: Level11 for collectible 1 of level 1, Level602 for 2 of 60.
std::string collectible_key(int level, int m);

// The unlocked level that a value of the level key gives: the number it
// starts with, kept within 1 … 61 by its whole part, however large; 1 when it
// starts with no number. A damaged or hand-edited file must not lock the
// player out of every level, nor unlock past the last.
int level_key_value(const std::string& raw);

void load_unlocked_level(World& w);        // the unlocked level from the file (1 when absent)
void load_collectibles(World& w);          // all 120 collectible flags from the file
void save_unlocked_level(World& w);        // the unlocked level to the file, unless it holds a higher one
void save_collectible(World& w, int m);    // collectible m of the running level, to the file only
void note_completed_level(World& w);       // the completed level = the running level's number

}  // namespace carom::progress
