// The command line of the carom binary.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/platform.h"

namespace carom {

struct CliOptions {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string script;  // "" = none; "-" = standard input
  std::string replay;  // a replay file to play; "" = none
  // With --headless, --replay may be given again: every replay is played, in
  // order, in one run (the replays of every shipped shot, on each platform).
  std::vector<std::string> more_replays;
  long frames = 36000;
  bool display_given = false;
  int display_width = 720, display_height = 480;
  double dpi = 0;  // the display's density; 0: the system family's usual one
  bool os_given = false;
  OsFamily os = OsFamily::Linux;
  std::string data_dir, scene_dir;
  std::string level_file;  // "" = none: a made level to open once the game is up
  bool seed_given = false;
  uint64_t seed = 0;

  // The seed given, or a fresh random one for a game of its own.
  uint64_t seed_or_random() const;
};

// One option of a command line: `--NAME`, or `--NAME VALUE` and
// `--NAME=VALUE` where it takes a value; `-C` too where it has a short name.
// `apply` gets the value ("" for one that takes none) and returns what is
// wrong with it, or "" when it is right.
struct CliOption {
  const char* name;  // without the dashes: "data-dir"
  char short_name;   // 'h', or 0 for none
  bool takes_value;
  std::function<std::string(const std::string& value)> apply;
};

// Reads argv[1] on against the table, in order. `--` ends the options: what
// follows, like any word that is not an option, is an operand, which goes to
// `operands`, or is refused where that is null. Returns what is wrong with
// the command line, or "" when nothing is.
std::string parse_options(int argc, char** argv, const std::vector<CliOption>& table,
                          std::vector<std::string>* operands);
// The line that follows a command line's error: where the options are told.
std::string cli_hint(const std::string& program);

// Parses argv; on a fault writes a message to `error`.
std::optional<CliOptions> parse_cli(int argc, char** argv, std::string& error);
const char* cli_usage();
// "PROGRAM VERSION", the version the build was made from.
std::string version_line(const std::string& program = "carom");

}  // namespace carom
