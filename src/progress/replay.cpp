/*
 * Writes a replay as lines of a word and its value, and reads such text back with strict checks on
 * each known value. After the header the lines may come in any order, but none may repeat and all
 * six known words must be there. The first fault ends the reading, and its line and reason go to
 * the caller through the error argument, which is left untouched on success.
 */
#include "progress/replay.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "runtime/flags.h"

namespace carom {

namespace {

constexpr const char* kHeader = "carom-replay 1";
constexpr long kMostFrames = 10'000'000;  // far more than any level runs
constexpr int kMostDisplay = 100000;

std::string exact(double v) {
  char buf[40];
  // Seventeen significant digits are enough to read back the identical double, so the shot keeps
  // its exact angle. 0.1 is written as 0.10000000000000001.
  std::snprintf(buf, sizeof buf, "%.17g", v);
  return buf;
}

bool whole(const std::string& s, long lo, long hi, long& out) {
  // Where long is too narrow for twelve digits, strtol gives its largest value, which the range
  // check below then refuses for the limits used here.
  if (s.empty() || s.size() > 12) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  out = std::strtol(s.c_str(), nullptr, 10);
  return out >= lo && out <= hi;
}

bool real(const std::string& s, double& out) {
  if (s.empty() || s.size() > 40) return false;
  for (char c : s) {
    // Keeps out forms that strtod would accept, such as "inf", "nan", hexadecimal and leading
    // spaces.
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return false;
  }
  errno = 0;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // The end check refuses leftovers as in "1-2", and errno catches numbers out of range, such as
  // 1e999.
  return *end == '\0' && errno == 0 && std::isfinite(out);
}

}  // namespace

std::string replay_text(const Replay& r) {
  std::ostringstream o;
  // The angle line turns a negative zero into plain 0, as -0.0 == 0 holds and the literal is
  // written instead.
  o << kHeader << "\n"
    << "version " << r.version << "\n"
    << "level " << r.level << "\n"
    << "display " << r.display_width << "x" << r.display_height << "\n"
    << "angle " << exact(r.angle == 0 ? 0.0 : r.angle) << "\n"
    << "frame " << r.frame << "\n"
    << "flight " << r.flight << "\n";
  return o.str();
}

std::optional<Replay> parse_replay(const std::string& text, ReplayError& error) {
  Replay r;
  std::map<std::string, int> seen;  // word → its line
  int line_no = 0;
  size_t at = 0;
  auto fail = [&](int line, Reason why) {
    error = {line, why.english(), why};
    return std::nullopt;
  };
  if (text.find('\0') != std::string::npos) return fail(1, Reason("not a replay: the file is not text"));
  while (at < text.size()) {
    const size_t end = text.find('\n', at);
    // A last line without a line feed is still read: it runs to the end of the text, and the loop
    // then stops.
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    ++line_no;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line_no == 1) {
      if (line != kHeader) return fail(1, Reason("not a replay: the first line must be \"{header}\"", {{"{header}", kHeader}}));
      continue;
    }
    if (line.empty() || line[0] == '#') continue;
    const size_t space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Everything after the first space is the value, further spaces included. A word standing
    // alone gets an empty value, which the checks for the known words refuse.
    const std::string value = space == std::string::npos ? "" : line.substr(space + 1);
    // Applies to unknown words too, so even a word that is otherwise ignored may appear once at
    // most.
    if (seen.count(word)) return fail(line_no, Reason("a second \"{word}\" line", {{"{word}", word}}));
    seen[word] = line_no;
    long n = 0;
    if (word == "version") {
      if (value.empty() || value.size() > 64) return fail(line_no, Reason("the version is empty or too long"));
      // Shown to the player and written back as it is: no control characters.
      for (unsigned char c : value) {
        if (c < 0x20 || c == 0x7f) return fail(line_no, Reason("the version holds a control character"));
      }
      r.version = value;
    } else if (word == "level") {
      if (!whole(value, 1, kLevels, n)) {
        return fail(line_no, Reason("the level must be a whole number from {least} to {most}",
                                    {{"{least}", "1"}, {"{most}", std::to_string(kLevels)}}));
      }
      r.level = static_cast<int>(n);
    } else if (word == "display") {
      // Splits at the first x: "720x480" gives 720 and 480. A second x would land in the height
      // and fail the digit check.
      const size_t x = value.find('x');
      long w = 0, h = 0;
      if (x == std::string::npos || !whole(value.substr(0, x), 1, kMostDisplay, w) ||
          !whole(value.substr(x + 1), 1, kMostDisplay, h)) {
        return fail(line_no, Reason("the display must be WIDTHxHEIGHT, as 720x480"));
      }
      r.display_width = static_cast<int>(w);
      r.display_height = static_cast<int>(h);
    } else if (word == "angle") {
      if (!real(value, r.angle)) return fail(line_no, Reason("the angle must be a number of degrees"));
    } else if (word == "frame") {
      if (!whole(value, 0, kMostFrames, r.frame)) {
        return fail(line_no, Reason("the frame must be a whole number, 0 or more"));
      }
    } else if (word == "flight") {
      if (!whole(value, 1, kMostFrames, r.flight)) {
        return fail(line_no, Reason("the flight must be a whole number, 1 or more"));
      }
    }
    // Other words are a later version's: a replay made there still plays here.
  }
  if (line_no == 0) return fail(1, Reason("the file is empty"));
  // Without this a missing line would pass unnoticed, leaving the field at its default. The error
  // carries the last line's number, as the missing word has none of its own.
  for (const char* word : {"version", "level", "display", "angle", "frame", "flight"}) {
    if (!seen.count(word)) return fail(line_no, Reason("no \"{word}\" line", {{"{word}", word}}));
  }
  return r;
}

}  // namespace carom
