// The scene-file loader: any text is a scene or a clear refusal.
#include <cstdint>
#include <string>

#include "game/kinds.h"
#include "runtime/assets.h"
#include "runtime/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const carom::Registry kinds = carom::game_kinds();
  try {
    carom::load_scene_text(std::string(reinterpret_cast<const char*>(data), size), "fuzz.json", kinds);
  } catch (const carom::AssetError&) {
  }
  return 0;
}
