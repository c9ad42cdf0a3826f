// The command line of the carom binary.
#pragma once

#include <cstdint>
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
  bool os_given = false;
  OsFamily os = OsFamily::Linux;
  std::string data_dir, scene_dir;
  bool seed_given = false;
  uint64_t seed = 0;

  // The seed given, or a fresh random one for a game of its own.
  uint64_t seed_or_random() const;
};

// Parses argv; on a fault writes a message to `error`.
std::optional<CliOptions> parse_cli(int argc, char** argv, std::string& error);
const char* cli_usage();
// "carom VERSION", the version the build was made from.
std::string version_line();

}  // namespace carom
