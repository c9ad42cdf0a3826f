/*
 * Turns textual flag names into places in Flags: fixed names come from a table of member pointers
 * searched in order, collectible names are parsed by pattern, and both lookups answer an unknown
 * name with an empty result that callers must test.
 */
#include "runtime/flags.h"

#include <cstdlib>

namespace carom {

std::optional<std::pair<int, int>> parse_collectible_name(const std::string& name) {
  // l<N>c<M>, N in 1 … 60 without leading zeros, M in 1 … 2.
  if (name.size() < 4 || name[0] != 'l') return std::nullopt;
  const auto c = name.find('c', 1);
  if (c == std::string::npos || c == 1 || c + 2 != name.size()) return std::nullopt;
  // c is at least 2 here, so n is never empty and n[0] can be read: "l12c2" has c at 3 and gives n
  // "12".
  const std::string n = name.substr(1, c - 1);
  if (n[0] == '0' || n.size() > 2) return std::nullopt;
  for (char ch : n) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  const int level = std::atoi(n.c_str());
  const int m = name[c + 1] - '0';
  if (level < 1 || level > kLevels || (m != 1 && m != 2)) return std::nullopt;
  return std::make_pair(level, m);
}

namespace {

// A number's row passes nullptr first, because NamedFlag tells the two kinds apart by the bool
// pointer.
constexpr NamedFlag kNamed[] = {
    {"pause", &Flags::overlay_open},
    {"pause2", &Flags::level_frozen},
    {"sound", &Flags::sound_on},
    {"gamelevel", nullptr, &Flags::unlocked_level},
    {"templevel", nullptr, &Flags::completed_level},
    {"first", &Flags::right_stop1_off},
    {"second", &Flags::right_stop2_off},
    {"third", &Flags::right_stop3_off},
    {"fi", &Flags::left_stop2_off},
    {"se", &Flags::left_stop1_off},
    {"th", &Flags::left_stop0_off},
};

}  // namespace

std::span<const NamedFlag> named_flags() { return kNamed; }

const NamedFlag* named_flag(std::string_view name) {
  for (const NamedFlag& f : kNamed) {
    if (name == f.name) return &f;
  }
  return nullptr;
}

}  // namespace carom
