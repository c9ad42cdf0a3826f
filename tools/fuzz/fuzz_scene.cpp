// The scene-file loader: any text is a scene or a clear refusal. Where the
// quick reader of plain JSON takes a scene, or the hints, the general parser
// reads the same.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/hints.h"
#include "game/kinds.h"
#include "runtime/assets.h"
#include "runtime/scene.h"

namespace {

bool same(double a, double b) { return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b); }

// The instance counts are compared before the loop, so that an index taken from a is also in range
// in b. Placements must match in order as well as in content.
bool same_scene(const carom::SceneData& a, const carom::SceneData& b) {
  if (a.name != b.name || a.width != b.width || a.height != b.height || !(a.view == b.view) ||
      a.instances.size() != b.instances.size()) {
    return false;
  }
  for (size_t i = 0; i < a.instances.size(); ++i) {
    const carom::Placement &p = a.instances[i], &q = b.instances[i];
    if (p.kind != q.kind || p.role != q.role || !same(p.x, q.x) || !same(p.y, q.y) || !same(p.angle, q.angle) ||
        !same(p.xscale, q.xscale) || !same(p.yscale, q.yscale)) {
      return false;
    }
  }
  return true;
}

bool same_hints(const std::vector<carom::ShippedHint>& a, const std::vector<carom::ShippedHint>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].level != b[i].level || a[i].width != b[i].width || a[i].height != b[i].height ||
        a[i].shot.frame != b[i].shot.frame || !same(a[i].shot.angle, b[i].shot.angle)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Built on the first call and kept, since the registry does not depend on the input.
  static const carom::Registry kinds = carom::game_kinds();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto quick = carom::read_plain_scene(text, kinds);
  try {
    const carom::SceneData general = carom::parse_scene_text(text, "fuzz.json", kinds);
    // The test runs one way: the quick reader may decline text that the general parser takes, but
    // what it does take must match bit for bit.
    if (quick && !same_scene(*quick, general)) std::abort();
  } catch (const carom::AssetError&) {
    // Refused by the general parser, so the quick reader must have declined it too.
    if (quick) std::abort();
  }
  const auto hints = carom::read_plain_hints(text);
  try {
    const auto general = carom::parse_hints(text, "hints.json");
    if (hints && !same_hints(*hints, general)) std::abort();
  } catch (const carom::AssetError&) {
    if (hints) std::abort();
  }
  return 0;
}
