#include "game/cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace carom {

uint64_t CliOptions::seed_or_random() const { return seed_given ? seed : std::random_device{}(); }

const char* cli_usage() {
  return "usage: carom [options]\n"
         "\n"
         "Plays carom. With --headless it runs without a window, driven by a script.\n"
         "\n"
         "  --headless         run without a window\n"
         "  --script FILE      the script to run (- reads standard input)\n"
         "  --frames N         without a script: how many frames to run at most (36000)\n"
         "  --replay FILE      plays a replay; with --headless, exits 0 when it wins as recorded\n"
         "  --display WxH      the display size the game is told (720x480 on desktop systems)\n"
         "  --os NAME          linux, windows, macos, android or ios (the build's own)\n"
         "  --data-dir DIR     the game's private storage, where Levels.ini lives\n"
         "  --scene-dir DIR    scene files in DIR replace the built-in scenes of the same name\n"
         "  --seed N           seed of the random generator, for a reproducible run\n"
         "  --version          show the version\n"
         "  --help             show this text\n";
}

#ifndef CAROM_VERSION
#define CAROM_VERSION "unknown"
#endif

std::string version_line() { return std::string("carom ") + CAROM_VERSION + "\n"; }

namespace {

constexpr int kMaxDisplay = 100000;

bool parse_long(const char* s, long& out) {
  // A digit first, or a minus and a digit: no spaces, no plus.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!(digit(s[0]) || (s[0] == '-' && digit(s[1])))) return false;
  errno = 0;
  char* end = nullptr;
  out = std::strtol(s, &end, 10);
  return *s && end && *end == '\0' && errno == 0;
}

bool is_digits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

bool parse_display(const std::string& s, int& w, int& h) {
  const auto x = s.find('x');
  if (x == std::string::npos) return false;
  long a = 0, b = 0;
  if (!parse_long(s.substr(0, x).c_str(), a) || !parse_long(s.substr(x + 1).c_str(), b)) return false;
  if (a < 1 || b < 1 || a > kMaxDisplay || b > kMaxDisplay) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

}  // namespace

std::optional<CliOptions> parse_cli(int argc, char** argv, std::string& error) {
  CliOptions o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--script") {
      const char* v = value("--script");
      if (!v) return std::nullopt;
      o.script = v;
    } else if (a == "--replay") {
      const char* v = value("--replay");
      if (!v) return std::nullopt;
      (o.replay.empty() ? o.replay : o.more_replays.emplace_back()) = v;
    } else if (a == "--frames") {
      const char* v = value("--frames");
      if (!v) return std::nullopt;
      if (!parse_long(v, o.frames) || o.frames < 0) {
        error = "--frames takes a whole number, 0 or more";
        return std::nullopt;
      }
    } else if (a == "--display") {
      const char* v = value("--display");
      if (!v) return std::nullopt;
      if (!parse_display(v, o.display_width, o.display_height)) {
        error = std::string("--display takes WIDTHxHEIGHT with both from 1 to ") + std::to_string(kMaxDisplay) +
                ", not " + v;
        return std::nullopt;
      }
      o.display_given = true;
    } else if (a == "--os") {
      const char* v = value("--os");
      if (!v) return std::nullopt;
      if (!parse_os(v, o.os)) {
        error = std::string("--os takes linux, windows, macos, android or ios, not ") + v;
        return std::nullopt;
      }
      o.os_given = true;
    } else if (a == "--data-dir") {
      const char* v = value("--data-dir");
      if (!v) return std::nullopt;
      o.data_dir = v;
    } else if (a == "--scene-dir") {
      const char* v = value("--scene-dir");
      if (!v) return std::nullopt;
      std::error_code ec;
      if (!std::filesystem::is_directory(v, ec)) {
        error = std::string("--scene-dir takes a folder, and ") + v + " is none";
        return std::nullopt;
      }
      o.scene_dir = v;
    } else if (a == "--seed") {
      const char* v = value("--seed");
      if (!v) return std::nullopt;
      // Digits only: the library's reading would skip spaces and take signs.
      errno = 0;
      char* end = nullptr;
      o.seed = std::strtoull(v, &end, 10);
      if (!is_digits(v) || *end || errno) {
        error = std::string("--seed takes a whole number, not ") + v;
        return std::nullopt;
      }
      o.seed_given = true;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  if (!o.more_replays.empty() && !o.headless) {
    error = "the window plays one --replay at a time";
    return std::nullopt;
  }
  if (!o.replay.empty() && !o.script.empty()) {
    error = "--replay and --script cannot go together";
    return std::nullopt;
  }
  return o;
}

}  // namespace carom
