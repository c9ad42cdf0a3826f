#include "runtime/flags.h"

#include <cstdlib>

namespace carom {

std::optional<std::pair<int, int>> parse_collectible_name(const std::string& name) {
  // l<N>c<M>, N in 1 … 60 without leading zeros, M in 1 … 2.
  if (name.size() < 4 || name[0] != 'l') return std::nullopt;
  const auto c = name.find('c', 1);
  if (c == std::string::npos || c == 1 || c + 2 != name.size()) return std::nullopt;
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

int* Flags::by_name(const std::string& name) {
  struct Entry {
    const char* name;
    int Flags::*field;
  };
  static constexpr Entry kEntries[] = {
      {"pause", &Flags::pause},   {"pause2", &Flags::pause2},       {"sound", &Flags::sound},
      {"gamelevel", &Flags::gamelevel}, {"templevel", &Flags::templevel}, {"first", &Flags::first},
      {"second", &Flags::second}, {"third", &Flags::third},         {"fi", &Flags::fi},
      {"se", &Flags::se},         {"th", &Flags::th},
  };
  for (const auto& e : kEntries) {
    if (name == e.name) return &(this->*e.field);
  }
  if (auto lc = parse_collectible_name(name)) return &collectible(lc->first, lc->second);
  return nullptr;
}

}  // namespace carom
