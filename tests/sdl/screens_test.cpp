// The game's screens as its kinds draw them, laid out at the places the game
// gives (tests/sdl/screens/*.json), drawn with the real art and fonts by the
// software renderer and compared with the reference pictures in
// tests/sdl/reference/. They show every sprite, font and backdrop together.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "images.h"
#include "runtime/assets.h"
#include "runtime/json_file.h"
#include "runtime/sdl/offscreen.h"

namespace carom::sdl {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const std::string kTests = CAROM_TEST_FIXTURES;

Colour colour_of(const json& j) { return {j[0].get<int>(), j[1].get<int>(), j[2].get<int>()}; }

// Draws one screen file: a list of sprites, texts and rectangles.
Image draw_screen(Offscreen& off, const Assets& assets, const json& screen) {
  View v;
  const json& jv = screen["view"];
  v.left = jv["left"];
  v.top = jv["top"];
  v.width = jv["width"];
  v.height = jv["height"];
  for (int i = 0; i < 4; ++i) v.port[static_cast<size_t>(i)] = jv["port"][static_cast<size_t>(i)];
  return off.draw(v.port[2], v.port[3], [&](Canvas& c) {
    c.scene(screen["scene"].get<std::string>());
    c.begin_frame(v, screen["scene_width"], screen["scene_height"]);
    for (const json& d : screen["draw"]) {
      const std::string op = d[0];
      if (op == "sprite") {
        const Sprite* s = assets.sprite(d[1]);
        ASSERT_NE(s, nullptr) << d[1];
        c.sprite(*s, d[2], d[3], d[4], d[5], d[6], d[7], d[8], colours::white);
      } else if (op == "text") {
        c.text(d[1], d[2], d[3], d[4], colour_of(d[5]), d[6] == "left" ? Align::left : Align::center, d[7]);
      } else if (op == "rect") {
        c.rect(d[1], d[2], d[3], d[4], colour_of(d[5]), d[6]);
      }
    }
    c.end_frame();
  });
}

TEST(Screens, LookAsTheirReferencePictures) {
  const Assets assets = Assets::load(CAROM_SOURCE_ASSETS);
  Offscreen off(CAROM_SOURCE_ASSETS, nullptr);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(kTests) / "sdl" / "screens")) files.push_back(e.path());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const fs::path& f : files) {
    const Image im = draw_screen(off, assets, read_json_file(f.string()));
    const std::string ref = (fs::path(kTests) / "sdl" / "reference" / ("screen_" + f.stem().string() + ".png")).string();
    EXPECT_TRUE(test::matches_reference(im, ref)) << f.filename();
  }
}

}  // namespace
}  // namespace carom::sdl
