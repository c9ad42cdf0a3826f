// The asset tables: sprites, paths, sounds and texts. Any text is a table
// or a clear refusal; where the quick reader of plain JSON takes a sprite
// table or a texts file, the general parser reads the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/assets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // One Assets takes all three tables, each in its own try, so a refusal by one still lets the
  // next run.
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
  // When the quick reader declines, nothing is compared; only a table it accepts must match the
  // general parser's.
  if (const auto sprites = carom::read_plain_sprites(text)) {
    const auto general = carom::parse_sprites(text, "sprites.json");  // a refusal here is a fault
    // Compares bits, not values: 0.0 and -0.0 differ, while a NaN equals a NaN of the same bits,
    // the reverse of == on both counts.
    auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    // Must come before the loop, which tests only p against its end and would otherwise run q past
    // its own.
    if (sprites->size() != general.size()) std::abort();
    for (auto p = sprites->begin(), q = general.begin(); p != sprites->end(); ++p, ++q) {
      const carom::Sprite &s = p->second, &t = q->second;
      // The box and disk counts are compared here so that the loops below can index both sprites
      // by the size of one.
      if (p->first != q->first || s.name != t.name || s.width != t.width || s.height != t.height ||
          s.frames != t.frames || !same(s.origin.x, t.origin.x) || !same(s.origin.y, t.origin.y) ||
          s.boxes.size() != t.boxes.size() || s.disks.size() != t.disks.size()) {
        std::abort();
      }
      for (size_t i = 0; i < s.boxes.size(); ++i) {
        if (!same(s.boxes[i].left, t.boxes[i].left) || !same(s.boxes[i].top, t.boxes[i].top) ||
            !same(s.boxes[i].right, t.boxes[i].right) || !same(s.boxes[i].bottom, t.boxes[i].bottom)) {
          std::abort();
        }
      }
      for (size_t i = 0; i < s.disks.size(); ++i) {
        if (!same(s.disks[i].cx, t.disks[i].cx) || !same(s.disks[i].cy, t.disks[i].cy) ||
            !same(s.disks[i].r, t.disks[i].r)) {
          std::abort();
        }
      }
    }
  }
  const auto quick = carom::read_plain_texts(text);
  // The quick reader must accept exactly the texts that plain_texts_ok accepts, neither more nor
  // fewer.
  if (quick.has_value() != carom::plain_texts_ok(text)) std::abort();
  try {
    // The general parser runs only on texts the quick reader took; there a refusal is as much a
    // failure as a different result.
    if (quick && *quick != carom::parse_texts(text, "xx.json")) std::abort();
  } catch (const carom::AssetError&) {
    if (quick) std::abort();
  }
  return 0;
}
