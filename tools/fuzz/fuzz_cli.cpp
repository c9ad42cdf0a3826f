// The command line: the input is split at NUL bytes into arguments. Any
// arguments are options or a message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/cli.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words{"carom"};
  std::string word;
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.push_back(word);
      word.clear();
    } else {
      word.push_back(static_cast<char>(data[i]));
    }
  }
  words.push_back(word);
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  std::string error;
  const auto o = carom::parse_cli(static_cast<int>(words.size()), argv.data(), error);
  if (!o && error.empty()) std::abort();  // a refusal always says why
  if (o && (o->frames < 0 || o->display_width < 1 || o->display_height < 1)) std::abort();
  return 0;
}
