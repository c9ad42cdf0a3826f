/*
 * Looks a script's key name up in a small fixed table; the match is exact and case-sensitive, so
 * "Enter" finds nothing.
 */
#include "runtime/keys.h"

namespace carom {

std::optional<int> key_by_name(std::string_view name) {
  struct Named {
    std::string_view name;
    int code;
  };
  // "back", "escape" and "backspace" all give code 8.
  static constexpr Named kNames[] = {
      {"back", keys::back},   {"escape", keys::back}, {"backspace", keys::back}, {"enter", keys::enter},
      {"shift", keys::shift}, {"space", keys::space}, {"left", keys::left},      {"up", keys::up},
      {"right", keys::right}, {"down", keys::down},   {"p", keys::p},            {"r", keys::r},
  };
  for (const Named& n : kNames) {
    if (n.name == name) return n.code;
  }
  return std::nullopt;
}

}  // namespace carom
