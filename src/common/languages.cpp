/*
 * Looks languages up in one fixed table, comparing codes in lower case. The table is static, so
 * pointers and spans into it stay valid.
 */
#include "common/languages.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace carom {

namespace {

constexpr Language kLanguages[] = {
    {"en", "English"},  {"de", "Deutsch"},
    {"fr", "Français"}, {"es", "Español"},
    {"pt-BR", "Português (Brasil)"}, {"ru", "Русский"},
};

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::span<const Language> languages() { return kLanguages; }

// Needs the whole code: "PT-br" finds its row, while "pt" or "de-AT" gives null.
const Language* language(std::string_view code) {
  for (const Language& l : kLanguages) {
    if (lower(l.code) == lower(code)) return &l;
  }
  return nullptr;
}

std::string language_for(std::string_view system) {
  // "de_AT.UTF-8@euro" -> "de-at"
  std::string s = lower(system.substr(0, system.find_first_of(".@")));
  std::replace(s.begin(), s.end(), '_', '-');
  const std::string base = s.substr(0, s.find('-'));
  // The loop below compares whole codes with the base, and "pt" never equals "pt-br", so "pt" and
  // "pt_PT.UTF-8" are settled here.
  if (base == "pt") return "pt-BR";  // the one Portuguese the game has
  for (const Language& l : kLanguages) {
    if (lower(l.code) == base) return l.code;
  }
  return "en";
}

}  // namespace carom
