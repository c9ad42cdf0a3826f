/*
 * Moves the player's settings between w.prefs and the settings file. Loading fills a fresh
 * Preferences, so a value missing from the file keeps its default, and assigns it whole at the
 * end; saving writes the fields back. Both finish by handing the volumes to the audio.
 */
#include "progress/preferences.h"

#include <algorithm>
#include <cmath>

#include "common/languages.h"
#include "progress/progress.h"
#include "runtime/world.h"

namespace carom::progress {

namespace {

constexpr const char* kMusic = "MusicVolume";
constexpr const char* kEffects = "EffectsVolume";
constexpr const char* kSound = "Sound";
constexpr const char* kReducedMotion = "ReducedMotion";
constexpr const char* kTextSize = "TextSize";
constexpr const char* kLanguage = "Language";
constexpr int kTextSizes[] = {100, 125, 150};

// Figures out of range are pulled in: 250 reads as 100, -5 as 0.
int volume(const IniStore& ini, const char* key, int fallback) {
  const double v = ini.read(kSettingsSection, key, fallback);
  return static_cast<int>(std::lround(std::clamp(v, 0.0, 100.0)));
}

bool on_off(const IniStore& ini, const char* key, bool fallback) {
  return ini.read(kSettingsSection, key, fallback ? 1 : 0) != 0;
}

// The nearest of the sizes the game offers.
int text_size(double v) {
  int best = kTextSizes[0];
  for (int s : kTextSizes) {
    // Strictly nearer, so a tie keeps the smaller size: 112.5 gives 100, while 999 gives 150.
    if (std::abs(v - s) < std::abs(v - best)) best = s;
  }
  return best;
}

void tell_sound(World& w) { w.audio().set_volumes(w.prefs.music_volume, w.prefs.effects_volume); }

}  // namespace

void load_preferences(World& w) {
  IniStore& ini = w.ini();
  Preferences p;
  // Nothing is written here, so this branch is taken at each load until a save creates the file.
  if (!ini.exists(kSettingsFile)) {
    p.reduced_motion = w.system().asks_reduced_motion();
    p.language = language_for(w.system().language());
    // An older game kept sound on or off in the save.
    ini.open(kFile);
    p.sound_on = ini.read(kSection, kSound, 1) != 0;
    ini.close();
    w.prefs = p;
    tell_sound(w);
    return;
  }
  ini.open(kSettingsFile);
  p.music_volume = volume(ini, kMusic, p.music_volume);
  p.effects_volume = volume(ini, kEffects, p.effects_volume);
  p.sound_on = on_off(ini, kSound, p.sound_on);
  p.reduced_motion = on_off(ini, kReducedMotion, p.reduced_motion);
  p.text_size = text_size(ini.read(kSettingsSection, kTextSize, p.text_size));
  // Only a code found in the language table is taken; otherwise the default stays.
  if (auto code = ini.raw(kSettingsSection, kLanguage); code && language(*code)) p.language = language(*code)->code;
  ini.close();
  w.prefs = p;
  tell_sound(w);
}

void save_preferences(World& w) {
  IniStore& ini = w.ini();
  const Preferences& p = w.prefs;
  ini.open(kSettingsFile);
  ini.write(kSettingsSection, kMusic, p.music_volume);
  ini.write(kSettingsSection, kEffects, p.effects_volume);
  ini.write(kSettingsSection, kSound, p.sound_on ? 1 : 0);
  ini.write(kSettingsSection, kReducedMotion, p.reduced_motion ? 1 : 0);
  ini.write(kSettingsSection, kTextSize, p.text_size);
  ini.write_text(kSettingsSection, kLanguage, p.language);
  ini.close();
  // The board's volume keys rely on this call: they change w.prefs and save, without telling the
  // audio themselves.
  tell_sound(w);
}

}  // namespace carom::progress
