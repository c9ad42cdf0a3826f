#include "progress/progress.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "runtime/world.h"

namespace carom::progress {

std::optional<int> level_number(const std::string& scene) {
  static const std::string prefix = "rm_level";
  if (scene.rfind(prefix, 0) != 0) return std::nullopt;
  const std::string digits = scene.substr(prefix.size());
  if (digits.empty() || digits.size() > 2 || digits[0] == '0') return std::nullopt;
  if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) return std::nullopt;
  const int n = std::stoi(digits);
  if (n < 1 || n > kLevels) return std::nullopt;
  return n;
}

int rules_level(const World& w) {
  if (auto n = level_number(w.scene_name())) return *n;
  return w.scene_data(w.scene_index()).rules_level;
}

std::string collectible_key(int level, int m) { return kLevelKey + std::to_string(level) + std::to_string(m); }

namespace {

// A whole number read from the file, or the fallback for anything else.
int read_whole(const IniStore& ini, const std::string& key, int fallback) {
  const double v = ini.read(kSection, key, fallback);
  if (v != std::floor(v) || std::fabs(v) > 1e9) return fallback;
  return static_cast<int>(v);
}

}  // namespace

int level_key_value(const std::string& raw) {
  constexpr int kDefault = 1, kLowest = 1, kHighest = kLevels + 1;
  const std::string number(leading_decimal(raw));
  if (number.empty()) return kDefault;
  const double v = std::strtod(number.c_str(), nullptr);  // overflow gives ±HUGE_VAL, underflow 0
  if (v >= kHighest) return kHighest;
  if (v <= kLowest) return kLowest;
  return static_cast<int>(std::trunc(v));
}

namespace {

int read_level_key(const IniStore& ini) {
  const auto raw = ini.raw(kSection, kLevelKey);
  return raw ? level_key_value(*raw) : 1;
}

}  // namespace

void load_unlocked_level(World& w) {
  IniStore& ini = w.ini();
  ini.open(kFile);
  w.flags.unlocked_level = read_level_key(ini);
  ini.close();
}

namespace {

// Do the stars stand as they were read from a save in memory whose file has
// not changed since?
bool stars_as_read(World& w) {
  const IniStore& ini = w.ini();
  const Flags::CollectedRead& read = w.flags.collected_read;
  return ini.kept_in_memory() && read.version == ini.memory_version(kFile) && read.table == w.flags.collected;
}

}  // namespace

void load_collectibles(World& w) {
  IniStore& ini = w.ini();
  // Reading them again would find the same (a win reads them, every shot of
  // the solver).
  if (stars_as_read(w)) return;
  ini.open(kFile);
  for (int n = 1; n <= kLevels; ++n) {
    for (int m = 1; m <= 2; ++m) w.flags.collectible(n, m) = read_whole(ini, collectible_key(n, m), 0);
  }
  ini.close();
  // A save on the disk may be changed by another program: it is read each time.
  w.flags.collected_read = {ini.kept_in_memory() ? ini.memory_version(kFile) : -2, w.flags.collected};
}

void save_unlocked_level(World& w) {
  IniStore& ini = w.ini();
  const bool stars_read = stars_as_read(w);
  ini.open(kFile);
  // Another game on the same save may have got further since this one read
  // it: the file keeps the higher level.
  ini.write(kSection, kLevelKey, std::max(read_level_key(ini), w.flags.unlocked_level));
  ini.close();
  // The level's key is none of the stars' keys: the stars read before this
  // are still the save's.
  if (stars_read) w.flags.collected_read.version = ini.memory_version(kFile);
}

void save_collectible(World& w, int m) {
  IniStore& ini = w.ini();
  ini.open(kFile);
  if (auto n = level_number(w.scene_name())) ini.write(kSection, collectible_key(*n, m), 1);
  ini.close();
}

void note_completed_level(World& w) {
  if (auto n = level_number(w.scene_name())) w.flags.completed_level = *n;
}

}  // namespace carom::progress
