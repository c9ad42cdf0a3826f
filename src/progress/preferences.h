// The player's settings file, "Settings.ini" beside the save, section
// "Settings". The save file keeps only its own lines. A missing or damaged
// value reads as its default; at the very first start (no settings file yet)
// the defaults follow what the system asks for (calmer motion, its language)
// and an older game's "Sound" line in the save, where there is one.
#pragma once

namespace carom {
class World;
}

namespace carom::progress {

inline constexpr const char* kSettingsFile = "Settings.ini";
inline constexpr const char* kSettingsSection = "Settings";

// Reads the settings into w.prefs and hands the volumes to the sound.
void load_preferences(World& w);
// Writes w.prefs whole and hands the volumes to the sound again.
void save_preferences(World& w);

}  // namespace carom::progress
