/*
 * Turns the command line into a CliOptions. parse_cli builds a table whose callbacks each check
 * one value and write it into a single local CliOptions; parse_options walks argv and calls them
 * in the order given. Faults travel back as text, with "" for none, and the first one ends the
 * reading. Rules that involve two options are checked only after the whole line is read, so the
 * order of options does not matter to them.
 */
#include "game/cli.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>

namespace carom {

// Without a given seed each call draws a new number, so a caller that needs it again must keep the
// result.
uint64_t CliOptions::seed_or_random() const { return seed_given ? seed : std::random_device{}(); }

// The figures are typed in by hand: the 36000 frames and 720x480 have to follow the defaults in
// CliOptions, and the ranges and names the checks in parse_cli.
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
         "  --dpi N            the display's density in pixels per inch (96 on desktops, 160 on phones)\n"
         "  --os NAME          linux, windows, macos, android or ios (the build's own)\n"
         "  --data-dir DIR     the game's private storage, where Levels.ini lives\n"
         "  --scene-dir DIR    scene files in DIR replace the built-in scenes of the same name\n"
         "  --seed N           seed of the random generator, for a reproducible run\n"
         "  --level FILE       open a made level (its file, or a file holding its share link) once the game is up\n"
         "  --version          show the version\n"
         "  --help             show this text\n"
         "\n"
         "An option's value may follow it as the next word or after '=' (--seed=5).\n";
}

#ifndef CAROM_VERSION
// Used when the build does not define the version itself.
#define CAROM_VERSION "unknown"
#endif

// The line break is part of the result, as it is in cli_hint.
std::string version_line(const std::string& program) { return program + " " + CAROM_VERSION + "\n"; }

std::string cli_hint(const std::string& program) { return "Try '" + program + " --help' for the options.\n"; }

// Values are applied as they are met, so when an error is returned the options before it have
// already taken effect.
std::string parse_options(int argc, char** argv, const std::vector<CliOption>& table,
                          std::vector<std::string>* operands) {
  bool options_end = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // A lone "-" is too short to be an option and counts as an operand, as does an empty word;
    // after "--" everything does.
    if (options_end || a.size() < 2 || a[0] != '-') {
      if (!operands) return "unexpected argument " + (a.empty() ? std::string("''") : a);
      operands->push_back(a);
      continue;
    }
    if (a == "--") {
      options_end = true;
      continue;
    }
    const CliOption* opt = nullptr;
    std::string shown, value;
    bool inline_value = false;
    if (a[1] == '-') {
      const auto eq = a.find('=');
      // For "--seed=5" the '=' is at 6, so the name is the 4 characters from 2, "seed", and the
      // value is "5". Only the first '=' splits, so a value may hold more of them.
      const std::string name = a.substr(2, eq == std::string::npos ? std::string::npos : eq - 2);
      shown = "--" + name;
      if (eq != std::string::npos) {
        inline_value = true;
        value = a.substr(eq + 1);
      }
      for (const auto& o : table) {
        if (name == o.name) opt = &o;
      }
    } else if (a.size() == 2) {
      // Just one letter after the dash is understood. A longer word such as "-hx" matches nothing
      // and is reported whole as unknown.
      shown = a;
      for (const auto& o : table) {
        if (o.short_name && a[1] == o.short_name) opt = &o;
      }
    }
    if (!opt) return "unknown option " + (shown.empty() ? a : shown);
    if (opt->takes_value && !inline_value) {
      if (i + 1 >= argc) return shown + " needs a value";
      // The next word is taken whatever it looks like: "--script -" gets "-", and "--script
      // --help" would get "--help" as its file.
      value = argv[++i];
    } else if (!opt->takes_value && inline_value) {
      // Refuses "--help=1". The other way round, "--seed=" does carry a value, an empty one, and
      // it is left to apply to judge it.
      return shown + " takes no value";
    }
    std::string error = opt->apply(value);
    if (!error.empty()) return error;
  }
  return "";
}

namespace {

// Also keeps both sides well within an int, to which parse_display narrows them.
constexpr int kMaxDisplay = 100000;

bool parse_long(const char* s, long& out) {
  // A digit first, or a minus and a digit: no spaces, no plus.
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  // s[1] is read only after a '-', so at worst it is the closing zero.
  if (!(digit(s[0]) || (s[0] == '-' && digit(s[1])))) return false;
  // strtol sets errno on overflow but does not clear it, so an old error would spoil a good
  // number.
  errno = 0;
  char* end = nullptr;
  out = std::strtol(s, &end, 10);
  // Anything left after the digits fails, but out is written all the same: "12x" returns false
  // with 12 in it.
  return *s && end && *end == '\0' && errno == 0;
}

bool is_digits(const char* s) {
  if (!*s) return false;
  for (; *s; ++s) {
    if (*s < '0' || *s > '9') return false;
  }
  return true;
}

// "720x480" splits at 3 into "720" and "480"; in "720x480x2" the second part is "480x2", which
// parse_long refuses. w and h are written only once both parts pass, so a failure leaves them as
// they were.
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

// The callbacks hold references to o, so the table must not outlive this call. A refused value may
// already be in o, but o is then dropped and nullopt returned.
std::optional<CliOptions> parse_cli(int argc, char** argv, std::string& error) {
  CliOptions o;
  // Makes the callback of an option without a value: it sets the bool it was given and returns ""
  // for no fault.
  const auto flag = [](bool& b) { return [&b](const std::string&) { return b = true, std::string(); }; };
  const std::vector<CliOption> table = {
      {"help", 'h', false, flag(o.help)},
      {"version", 0, false, flag(o.version)},
      {"headless", 0, false, flag(o.headless)},
      {"script", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--script takes a file, or - for standard input");
         o.script = v;
         return std::string();
       }},
      {"replay", 0, true, [&](const std::string& v) {
         // An empty name has to be refused: an empty o.replay means that none was given yet. The
         // first file goes there, each later one to more_replays.
         if (v.empty()) return std::string("--replay takes a replay file");
         (o.replay.empty() ? o.replay : o.more_replays.emplace_back()) = v;
         return std::string();
       }},
      {"frames", 0, true, [&](const std::string& v) {
         if (!parse_long(v.c_str(), o.frames) || o.frames < 0) return std::string("--frames takes a whole number, 0 or more");
         return std::string();
       }},
      {"display", 0, true, [&](const std::string& v) {
         if (!parse_display(v, o.display_width, o.display_height)) {
           return std::string("--display takes WIDTHxHEIGHT with both from 1 to ") + std::to_string(kMaxDisplay) +
                  ", not " + v;
         }
         o.display_given = true;
         return std::string();
       }},
      {"dpi", 0, true, [&](const std::string& v) {
         long dpi = 0;
         if (!parse_long(v.c_str(), dpi) || dpi < 20 || dpi > 2000) return "--dpi takes a whole number from 20 to 2000, not " + v;
         o.dpi = static_cast<double>(dpi);
         return std::string();
       }},
      {"os", 0, true, [&](const std::string& v) {
         if (!parse_os(v, o.os)) return "--os takes linux, windows, macos, android or ios, not " + v;
         o.os_given = true;
         return std::string();
       }},
      // The save folder may not be there yet (the first save makes it), but
      // a name that is empty or names something else is refused now rather
      // than at the first save.
      {"data-dir", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--data-dir takes a folder, not an empty name");
         std::error_code ec;
         // For a missing path this gives a "not found" status rather than throwing, and the test
         // below lets it pass.
         const auto st = std::filesystem::status(v, ec);
         if (std::filesystem::exists(st) && !std::filesystem::is_directory(st)) {
           return "--data-dir takes a folder, and " + v + " is none";
         }
         o.data_dir = v;
         return std::string();
       }},
      {"scene-dir", 0, true, [&](const std::string& v) {
         std::error_code ec;
         if (v.empty()) return std::string("--scene-dir takes a folder, not an empty name");
         // Unlike the data folder, this one is only read from, so it must exist already.
         if (!std::filesystem::is_directory(v, ec)) return "--scene-dir takes a folder, and " + v + " is none";
         o.scene_dir = v;
         return std::string();
       }},
      {"level", 0, true, [&](const std::string& v) {
         if (v.empty()) return std::string("--level takes a level file");
         o.level_file = v;
         return std::string();
       }},
      {"seed", 0, true, [&](const std::string& v) {
         // Digits only: the library's reading would skip spaces and take signs.
         errno = 0;
         char* end = nullptr;
         o.seed = std::strtoull(v.c_str(), &end, 10);
         // strtoull accepts "-1" and wraps it to a huge number, which is_digits stops;
         // 18446744073709551616, one past the largest seed, is caught by errno.
         if (!is_digits(v.c_str()) || *end || errno) return "--seed takes a whole number, not " + v;
         o.seed_given = true;
         return std::string();
       }},
  };
  // With no operand list a stray word is an error. Reading does not stop at --help, so a fault
  // after it is still reported.
  error = parse_options(argc, argv, table, nullptr);
  if (!error.empty()) return std::nullopt;
  // Checked here and not in the callback, as --headless may come after the replays.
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
