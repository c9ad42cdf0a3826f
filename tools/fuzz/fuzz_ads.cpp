// The advertising settings file: any text gives two checked identifiers or a
// clear refusal.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/identifiers.h"
#include "runtime/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  try {
    const auto ids = carom::ads::parse_config(std::string(reinterpret_cast<const char*>(data), size), "ads.cfg");
    if (carom::ads::identifiers_fault(ids)) std::abort();  // accepted, so it must be well formed
  } catch (const carom::AssetError&) {
  }
  return 0;
}
