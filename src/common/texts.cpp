#include "common/texts.h"

#include "runtime/world.h"

namespace carom {

std::string tr(const World& w, const std::string& english) {
  return w.assets().translate(w.prefs.language, english);
}

std::string fill_in(std::string text, std::initializer_list<std::pair<const char*, std::string>> values) {
  for (const auto& [place, value] : values) {
    const std::string key = place;
    for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size())) {
      text.replace(at, key.size(), value);
    }
  }
  return text;
}

}  // namespace carom
