// The headless runner's script: one command a line, checked whole before the
// first frame runs.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "game/headless_game.h"

namespace carom {

struct Command {
  enum class Op {
    wait, move, press, release, tap, back_press, back_release, key_press, key_release, key_tap,
    go_to, set, dump, shot, focus_lost, focus_gained,
    pad_connect, pad_disconnect, pad_press, pad_release, pad_tap, pad_stick
  };
  Op op;
  int line = 0;
  double x = 0, y = 0;
  long count = 0;     // wait
  std::string name;   // goto scene, set flag, shot file
  int value = 0;      // set; the key's code; the pad's button
};

// The longest line a script may hold, without its line end.
inline constexpr size_t kMaxScriptLine = 64 * 1024;

// Parses a script; on a fault returns nullopt and writes "script:LINE: …" to err.
std::optional<std::vector<Command>> parse_script(std::istream& in, const std::vector<std::string>& scenes,
                                                 std::ostream& err);

// Writes a PNG of the last frame; returns false with a message on failure.
using ShotFn = std::function<bool(HeadlessGame&, const std::string& file, std::string& error)>;

// Which frames are drawn. Only a dump or a shot looks at a frame's drawing,
// and only at the last frame's: `as_read` draws a frame only when it is the
// last before one of them (or the last of the script), which gives the same
// dumps and pictures as drawing every frame, as the window does.
enum class ScriptDrawing { as_read, every_frame };

// Runs the commands on a started game. Returns the exit status: 0, or 1 when
// a shot cannot be written. The game's canvas holds the last frame afterwards.
int run_script(HeadlessGame& game, const std::vector<Command>& commands, std::ostream& out, std::ostream& err,
               const ShotFn& shot, ScriptDrawing drawing = ScriptDrawing::as_read);

}  // namespace carom
