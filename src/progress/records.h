// The player's records for every level, and the replays of their wins. They
// live beside the save file in files of their own ("Records.txt" and the
// folder "replays"), so the save file keeps only its own keys, and a damaged
// records file never touches progress: it is set aside, the player is told,
// and new records begin.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "progress/replay.h"
#include "runtime/flags.h"

namespace carom {
class IniStore;
class World;
}  // namespace carom

namespace carom::records {

inline constexpr const char* kFile = "Records.txt";

struct LevelRecord {
  int wins = 0;             // times the level was won
  int tries = 0;            // attempts until the first win (counting while it is not won)
  int fewest = 0;           // fewest attempts of a visit that won; 0 before the first win
  bool first_try = false;   // won with the first shot of a visit
  int flight = 0;           // the shortest winning flight, in frames; 0 before the first win
  bool both_stars = false;  // both stars taken by one winning shot

  bool operator==(const LevelRecord&) const = default;
};

// Index 0 unused, as in the shared flags.
using Table = std::array<LevelRecord, kLevels + 1>;

std::string to_text(const Table& t);
// The table, or nullopt with what is wrong with the text.
std::optional<Table> parse(const std::string& text, std::string& why);

// The records in the store. A damaged file (empty, not text, cut short, a
// folder) is set aside with a message, and a new one is begun.
Table load(IniStore& store);
void save(IniStore& store, const Table& t);
// The replay of the level's last win, or of its shortest flight.
std::string replay_file(int level, bool best);
std::optional<Replay> load_replay(IniStore& store, int level, bool best);
// Erases every record and replay (with the progress, from the settings).
void erase(IniStore& store);

// What a win broke, for the level-complete board.
enum Fallen : int { none = 0, first_try = 1, fewest = 2, flight = 4 };

// The ball has left the arrow: an attempt of the running level.
void note_launch(World& w, double angle);
// The running level is won by the ball in flight: the records and the
// replays are brought up to date, and the visit's fallen records are set.
void note_win(World& w);

// Asks for a replay to be played in the next entry into its level; the
// caller then enters it (a restart, or a go to the level's scene). `note`
// says what differs from where it was made.
void watch(World& w, const Replay& r, const std::string& note = "");

// Stars taken across all levels, by the flags in memory: "57/120".
int stars_taken(const World& w);

}  // namespace carom::records
