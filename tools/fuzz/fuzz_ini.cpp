// The INI store's text: whatever the file holds, reading it, rewriting it and
// reading the rewrite agree, and a key written reads back as written.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "runtime/ini.h"

using carom::IniText;

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

std::string lower(std::string s) {
  for (char& c : s) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const IniText first = IniText::parse(text);
  const std::string rewritten = first.str();
  // A rewrite is stable, and loses no key.
  const IniText second = IniText::parse(rewritten);
  check(second.str() == rewritten);
  for (const char* section : {"Levels", "levels", ""}) {
    check(first.keys(section) == second.keys(section));
  }

  // Written keys read back exactly, next to whatever else the file holds.
  IniText edited = IniText::parse(text);
  edited.set("Levels", "Level", "61");
  edited.set("Levels", "Level602", "1");
  edited.set("Other", "x", "-0.5");
  const IniText back = IniText::parse(edited.str());
  check(back.number("Levels", "Level") == 61);
  check(back.number("LEVELS", "level602") == 1);
  check(back.number("Other", "x") == -0.5);
  // Everything else keeps its value.
  std::map<std::string, std::string> after;
  for (const auto& [key, value] : back.keys("Levels")) after[lower(key)] = value;
  for (const auto& [key, value] : first.keys("Levels")) {
    const std::string name = lower(key);
    if (name == "level" || name == "level602") continue;
    check(after[name] == value);
  }
  return 0;
}
