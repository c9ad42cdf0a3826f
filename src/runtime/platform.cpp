/*
 * Converts between systems and their lower-case names through one shared table, so a name from
 * os_name reads back through parse_os as the same system.
 */
#include "runtime/platform.h"

namespace carom {

namespace {
constexpr struct {
  OsFamily os;
  const char* name;
} kOsNames[] = {
    {OsFamily::Linux, "linux"},     {OsFamily::Windows, "windows"}, {OsFamily::MacOS, "macos"},
    {OsFamily::Android, "android"}, {OsFamily::IOS, "ios"},
};
}  // namespace

const char* os_name(OsFamily os) {
  for (const auto& e : kOsNames) {
    if (e.os == os) return e.name;
  }
  return "linux";
}

bool parse_os(const std::string& name, OsFamily& out) {
  for (const auto& e : kOsNames) {
    if (name == e.name) {
      out = e.os;
      return true;
    }
  }
  // `out` keeps its old value here.
  return false;
}

}  // namespace carom
