// The runner's script parser: any text is a list of commands or a refusal
// that names its line.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "runner/runner.h"
#include "shell/scenes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const auto scenes = carom::scene_order();
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream err;
  const auto commands = carom::parse_script(in, scenes, err);
  if (!commands && err.str().rfind("script:", 0) != 0) std::abort();
  if (commands && !err.str().empty()) std::abort();
  return 0;
}
