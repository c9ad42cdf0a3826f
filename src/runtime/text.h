// Small helpers for the line-based text files the game reads (the save file,
// the advertising configuration).
#pragma once

#include <string>

namespace carom {

// The text without the spaces, tabs and carriage returns at either end.
inline std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r");
  if (b == std::string::npos) return "";
  const auto e = s.find_last_not_of(" \t\r");
  return s.substr(b, e - b + 1);
}

}  // namespace carom
