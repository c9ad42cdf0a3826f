// The game's shared flags, owned by the world: one struct, a comment a field.
#pragma once

#include <array>
#include <optional>
#include <string>

namespace carom {

constexpr int kLevels = 60;

struct Flags {
  int pause = 0;      // the settings overlay is open on the menu
  int pause2 = 0;     // the level is frozen: paused or completed
  int sound = 1;      // 1 = sound on; 1 at every launch, never saved
  int gamelevel = 1;  // highest unlocked level, 1 … 61; saved
  int templevel = 0;  // level number of the level last completed
  // Stop latches of the level map's page scroller (0 = armed).
  int first = 0, second = 0, third = 0, fi = 0, se = 0, th = 0;
  // collected[N][M - 1]: collectible M of level N taken (index 0 unused).
  std::array<std::array<int, 2>, kLevels + 1> collected{};

  int& collectible(int level, int m) { return collected.at(static_cast<size_t>(level)).at(static_cast<size_t>(m - 1)); }
  int collectible(int level, int m) const {
    return collected.at(static_cast<size_t>(level)).at(static_cast<size_t>(m - 1));
  }

  // The flag named as the runner names it (`pause2`, `l12c2`), if any.
  int* by_name(const std::string& name);
};

// What the game remembers of the level being played across its restarts;
// it starts afresh at each entry into a level from another scene.
struct LevelVisit {
  int scene = -1;  // position of the level scene of this visit; -1 outside levels
  int deaths = 0;  // balls lost in this visit
};

// Parses "l<N>c<M>" into a level and a collectible number.
std::optional<std::pair<int, int>> parse_collectible_name(const std::string& name);

}  // namespace carom
