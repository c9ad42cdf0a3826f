#include "common/texts.h"

#include "runtime/world.h"

namespace carom {

std::string tr(const World& w, const std::string& english) {
  return w.assets().translate(w.prefs.language, english);
}

}  // namespace carom
