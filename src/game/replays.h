// Replays played back: in a fresh game without a window, to tell whether a
// replay still wins as it was recorded (`carom --headless --replay FILE`,
// the cross-platform check), and read from a file a player gives.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "progress/replay.h"
#include "runtime/platform.h"

namespace carom {

struct GameData;
class World;

struct ReplayOutcome {
  bool launched = false;  // the ball left the arrow
  bool won = false;
  long flight = 0;        // frames from the ball leaving to the win, or to the loss
  long final_frame = 0;   // the game's frame count when it ended
  double ball_x = 0, ball_y = 0;  // where the ball stood at the end
};

// Plays the replay in its level, seen through the view of a display of the
// given size, until it wins, the ball is lost, or far longer than its flight.
ReplayOutcome play_replay(const GameData& data, const Replay& replay, OsFamily os, int display_width,
                          int display_height);

// A replay file read and checked: nullopt with "FILE:LINE: reason" on `err`.
std::optional<Replay> read_replay_file(const std::string& file, std::ostream& err);
// The same for a replay's text that came some other way (a file dropped on
// the page): `name` stands for the file in the reasons.
std::optional<Replay> read_replay_text(const std::string& text, const std::string& name, std::ostream& err);
// The same with the reason kept to be said in the player's language ("FILE:LINE: reason").
std::optional<Replay> read_replay_text(const std::string& text, const std::string& name, Reason& why);

// At most the bytes of a replay's text.
inline constexpr size_t kMostReplayBytes = 64 * 1024;

// A replay in a link: `address` (the browser build's page) with the replay's
// text in the fragment, packed as the editor's level links are:
// "#replay=" and the packing's version, then the packed text.
std::string replay_link(const Replay& replay, std::string_view address);
// Whether `text` is a replay's link or its fragment alone.
bool is_replay_link(std::string_view text);
// The replay of a link (or of its fragment alone), checked as a replay file
// is: nullopt with the reason on `error` ("line N: reason" when the packed
// text is no replay).
std::optional<Replay> read_replay_link(std::string_view link, std::string& error);
std::optional<Replay> read_replay_link(std::string_view link, Reason& why);

// What is different about a replay made elsewhere, in a sentence for the
// player ("" when nothing is): in the language of `w`'s settings, or in
// English without a world (the command line's messages).
std::string replay_differences(const Replay& replay, const std::string& version, int display_width,
                               int display_height, const World* w = nullptr);

// Whether a replay can be shown in a game on this display: it plays when it
// wins here as it won where it was made. `note` tells the player what differs
// ("" when nothing does), in the language of `w`'s settings where one is given.
bool replay_shows_here(const GameData& data, const Replay& replay, OsFamily os, int display_width, int display_height,
                       std::string& note, const World* w = nullptr);

// Plays a replay in the running game: its level is entered at the end of the
// next frame, and the replay shoots there by itself.
void start_watching(World& w, const Replay& replay, const std::string& note);

// `carom --headless --replay FILE`: 0 when the replay wins as recorded, 1
// when it does not, 2 when the file is no replay. The outcome goes to `out`
// as one line of JSON.
int check_replay(const GameData& data, const Replay& replay, OsFamily os, bool display_given, int display_width,
                 int display_height, std::ostream& out, std::ostream& err);

}  // namespace carom
