// The asset tables: sprites, paths, sounds and texts. Any text is a table
// or a clear refusal; where the quick reader of plain JSON takes a texts
// file, the general parser reads the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "runtime/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  carom::Assets a;
  try {
    a.add_sprite_table(text, "sprites.json");
    for (const auto& [name, sprite] : a.sprites) {
      (void)sprite.place(carom::Transform({100, 100}, 1.5, 0.5, 30));
    }
  } catch (const carom::AssetError&) {
  }
  try {
    a.add_path(text, "path.json", "path1");
    const carom::Path& p = a.paths.at("path1");
    (void)p.length();
    (void)p.at(0.5);
  } catch (const carom::AssetError&) {
  }
  try {
    a.add_sound_table(text, "sounds.json");
  } catch (const carom::AssetError&) {
  }
  const auto quick = carom::read_plain_texts(text);
  if (quick.has_value() != carom::plain_texts_ok(text)) std::abort();
  try {
    if (quick && *quick != carom::parse_texts(text, "xx.json")) std::abort();
  } catch (const carom::AssetError&) {
    if (quick) std::abort();
  }
  return 0;
}
