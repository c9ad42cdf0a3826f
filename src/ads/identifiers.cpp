/*
 * Checks advertising identifiers and reads them from the settings text. Each check gives its fault
 * as text instead of throwing, so that parse_config() can put the file and line in front and throw
 * once. An identifier is split at its separators before its parts are checked, and the pair is
 * compared only after each has passed alone.
 */
#include "ads/identifiers.h"

#include <sstream>

#include "runtime/assets.h"
#include "runtime/text.h"

namespace carom::ads {

namespace {

constexpr size_t kPublisherDigits = 16;
constexpr size_t kUnitDigits = 10;

bool digits(const std::string& s, size_t count) {
  if (s.size() != count) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The empty string is refused first, since front() and back() need a character. Hyphens may stand
// only inside: "ab-cd" passes, "-ab" does not.
bool prefix_ok(const std::string& s) {
  if (s.empty() || s.front() == '-' || s.back() == '-') return false;
  for (char c : s) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    if (!ok) return false;
  }
  return true;
}

struct Parts {
  std::string prefix, publisher, unit;
};

// Splits PREFIX-PUBLISHER/UNIT; the prefix may hold hyphens of its own.
std::optional<Parts> split(const std::string& id) {
  const auto slash = id.rfind('/');
  if (slash == std::string::npos) return std::nullopt;
  // Searching backwards from the slash makes the last hyphen before it end the prefix:
  // "ab-cd-12/34" gives "ab-cd", "12" and "34".
  const auto hyphen = id.rfind('-', slash);
  if (hyphen == std::string::npos) return std::nullopt;
  return Parts{id.substr(0, hyphen), id.substr(hyphen + 1, slash - hyphen - 1), id.substr(slash + 1)};
}

}  // namespace

std::optional<std::string> identifier_fault(const std::string& id) {
  const std::string form = "expected PREFIX-PUBLISHER/UNIT with a 16-digit publisher and a 10-digit unit";
  const auto p = split(id);
  if (!p) return "\"" + id + "\": " + form;
  if (!prefix_ok(p->prefix)) {
    return "\"" + id + "\": the prefix must be lower-case letters, digits and inner hyphens";
  }
  if (!digits(p->publisher, kPublisherDigits)) return "\"" + id + "\": the publisher number must be 16 digits";
  if (!digits(p->unit, kUnitDigits)) return "\"" + id + "\": the unit number must be 10 digits";
  return std::nullopt;
}

std::optional<std::string> identifiers_fault(const Identifiers& ids) {
  if (auto f = identifier_fault(ids.init_id)) return "init_id " + *f;
  if (auto f = identifier_fault(ids.banner_id)) return "banner_id " + *f;
  // Both splits hold a value here, because an identifier that cannot be split has already returned
  // its fault above.
  const Parts a = *split(ids.init_id), b = *split(ids.banner_id);
  if (a.prefix != b.prefix || a.publisher != b.publisher) {
    return "init_id and banner_id must share the prefix and the publisher number";
  }
  if (a.unit == b.unit) return "init_id and banner_id must differ in the unit number";
  return std::nullopt;
}

Identifiers parse_config(const std::string& text, const std::string& file) {
  Identifiers ids;
  bool has_init = false, has_banner = false;
  std::istringstream in(text);
  std::string line;
  int number = 0;
  // Throws on every call, so the code after a call needs no else: an unknown key never reaches the
  // null pointers being followed.
  auto fail = [&](const std::string& what) { throw AssetError(file + ":" + std::to_string(number) + ": " + what); };
  while (std::getline(in, line)) {
    ++number;
    const std::string t = trim(line);
    if (t.empty() || t.front() == '#') continue;
    const auto eq = t.find('=');
    if (eq == std::string::npos) fail("expected KEY = VALUE");
    const std::string key = trim(t.substr(0, eq)), value = trim(t.substr(eq + 1));
    bool* seen = nullptr;
    std::string* target = nullptr;
    if (key == "init_id") {
      seen = &has_init;
      target = &ids.init_id;
    } else if (key == "banner_id") {
      seen = &has_banner;
      target = &ids.banner_id;
    } else {
      fail("unknown key \"" + key + "\" (init_id or banner_id)");
    }
    if (*seen) fail("\"" + key + "\" is given twice");
    if (auto f = identifier_fault(value)) fail(key + " " + *f);
    *seen = true;
    *target = value;
  }
  // These faults belong to the file as a whole, so they name no line.
  if (!has_init || !has_banner) throw AssetError(file + ": both init_id and banner_id must be given");
  if (auto f = identifiers_fault(ids)) throw AssetError(file + ": " + *f);
  return ids;
}

}  // namespace carom::ads
