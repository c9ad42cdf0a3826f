// The game's shared flags, owned by the world: one struct, a comment a field.
// The runner's `set` and the dump name them as the game's first version did
// (`pause2`, `gamelevel`, `fi`); named_flags() is the one table of those names.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace carom {

constexpr int kLevels = 60;

struct Flags {
  bool overlay_open = false;  // the settings overlay is open on the menu
  bool level_frozen = false;  // the level is frozen: paused or completed
  bool sound_on = true;       // on at every launch, never saved
  int unlocked_level = 1;     // highest unlocked level, 1 … 61; saved
  int completed_level = 0;    // number of the level last completed
  int last_played_level = 0;  // the level last entered in this run, 0 before any; not saved
  // Stop latches of the level map's page scroller, for a slide to the right
  // (pages 1, 2, 3) and to the left (pages 2, 1, 0): off once the view has
  // stopped there, or while a slide the other way has them disarmed.
  bool right_stop1_off = false, right_stop2_off = false, right_stop3_off = false;
  bool left_stop2_off = false, left_stop1_off = false, left_stop0_off = false;
  // collected[N][M - 1]: collectible M of level N, as the save file last
  // said (1 = taken; the file may hold other numbers). Index 0 unused.
  std::array<std::array<int, 2>, kLevels + 1> collected{};

  // What `collected` was last read from, where the save lives in memory only
  // and so changes by the game's own writes alone: the version of its file
  // then (IniStore::memory_version; -1, none, reads as empty) and the table
  // as read. A read of the same version finds the same table again. A game
  // starts with no stars read from no file.
  struct CollectedRead {
    long version = -1;
    std::array<std::array<int, 2>, kLevels + 1> table{};
    bool operator==(const CollectedRead&) const = default;
  } collected_read;

  int& collectible(int level, int m) { return collected.at(static_cast<size_t>(level)).at(static_cast<size_t>(m - 1)); }
  int collectible(int level, int m) const {
    return collected.at(static_cast<size_t>(level)).at(static_cast<size_t>(m - 1));
  }
  bool operator==(const Flags&) const = default;
};

// What the game remembers of the level being played across its restarts;
// it starts afresh at each entry into a level from another scene.
struct LevelVisit {
  int scene = -1;  // position of the level scene of this visit; -1 outside levels
  int deaths = 0;  // balls lost in this visit
  int shots = 0;   // balls shot in this visit since it began or was last won
  long entered = 0;     // the frame in which the level scene was last entered (or restarted)
  long launched = -1;   // the frame the ball of this attempt left in; -1 before it has
  double angle = 0;     // the direction it left in
  int stars_taken = 0;  // collectibles the ball of this attempt has taken
  int fallen = 0;       // the records its win broke (records::Fallen bits)
  // A replay being watched: the arrow fires it by itself, and its win
  // changes no record.
  struct Watch {
    int level = 0;    // the level of the replay asked for; 0: none
    bool on = false;  // it plays in this entry
    double angle = 0;
    long frame = 0;
    std::string note;  // what differs from where it was made ("" when nothing)
    bool operator==(const Watch&) const = default;
  } watch;
  bool operator==(const LevelVisit&) const = default;
};

// A flag under the name the runner's `set` and the dump's "globals" use.
struct NamedFlag {
  const char* name;
  bool Flags::*on_off = nullptr;  // a flag of 0 or 1 …
  int Flags::*number = nullptr;   // … or a number

  int get(const Flags& f) const { return on_off ? (f.*on_off ? 1 : 0) : f.*number; }
  // Whether the flag takes the value: 0 or 1 for an on-off flag.
  bool takes(int value) const { return !on_off || value == 0 || value == 1; }
  void set(Flags& f, int value) const {
    if (on_off) {
      f.*on_off = value != 0;
    } else {
      f.*number = value;
    }
  }
};

// The flags of the dump's "globals", in its order. The collectible flags,
// `l<N>c<M>`, stand apart (parse_collectible_name).
std::span<const NamedFlag> named_flags();
const NamedFlag* named_flag(std::string_view name);

// Parses "l<N>c<M>" into a level and a collectible number.
std::optional<std::pair<int, int>> parse_collectible_name(const std::string& name);

}  // namespace carom
