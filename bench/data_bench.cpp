// The game's data read at start, piece by piece: what each table costs to
// read from its files, so that a start's parse can be weighed.
//
//   BM_DataScenes     the 65 scene files of the order
//   BM_DataSprites    the sprite tables, the sound table and the paths
//   BM_DataTexts      the texts of every language, as the start reads them
//                     (checked; each table made at its language's first use)
//   BM_DataTextsMade  the same, every language's table made
//   BM_DataHints      the shipped hints
//   BM_DataWhole      GameData::load, everything and its checks
//   ...General        the scenes, the texts (every table made) and the hints
//                     read by the general JSON parser alone, as every file was
//                     before the quick reader of plain JSON
#include <benchmark/benchmark.h>

#include <filesystem>

#include "game/data.h"
#include "game/kinds.h"
#include "runtime/json_file.h"
#include "shell/scenes.h"

namespace carom {
namespace {

namespace fs = std::filesystem;

const std::string& dir() {
  static const std::string d = find_asset_dir("");
  return d;
}

void BM_DataScenes(benchmark::State& state) {
  const Registry kinds = game_kinds();
  const std::string scenes = (fs::path(dir()) / "scenes").string();
  for (auto _ : state) benchmark::DoNotOptimize(load_scenes(scene_order(), scenes, "", kinds));
}
BENCHMARK(BM_DataScenes)->Unit(benchmark::kMicrosecond);

void BM_DataScenesGeneral(benchmark::State& state) {
  const Registry kinds = game_kinds();
  const fs::path scenes = fs::path(dir()) / "scenes";
  for (auto _ : state) {
    std::vector<SceneData> out;
    for (const std::string& name : scene_order()) {
      const std::string file = (scenes / (name + ".json")).string();
      out.push_back(parse_scene_text(read_text_file(file), file, kinds));
    }
    benchmark::DoNotOptimize(out);
  }
}
BENCHMARK(BM_DataScenesGeneral)->Unit(benchmark::kMicrosecond);

void BM_DataSprites(benchmark::State& state) {
  const fs::path d(dir());
  for (auto _ : state) {
    Assets a;
    for (const char* t : {"sprites/effects.json", "sprites/sprites.json"}) {
      a.add_sprite_table(read_text_file((d / t).string()), (d / t).string());
    }
    for (const auto& e : fs::directory_iterator(d / "paths")) {
      a.add_path(read_text_file(e.path().string()), e.path().string(), e.path().stem().string());
    }
    a.add_sound_table(read_text_file((d / "sounds/sounds.json").string()), "sounds.json");
    benchmark::DoNotOptimize(a);
  }
}
BENCHMARK(BM_DataSprites)->Unit(benchmark::kMicrosecond);

void read_texts(benchmark::State& state, bool make_tables) {
  const fs::path d = fs::path(dir()) / "texts";
  for (auto _ : state) {
    Assets a;
    for (const auto& e : fs::directory_iterator(d)) {
      a.add_texts(read_text_file(e.path().string()), e.path().string(), e.path().stem().string());
    }
    if (make_tables) {
      for (const auto& [language, _] : a.texts) benchmark::DoNotOptimize(a.texts_of(language));
    }
    benchmark::DoNotOptimize(a);
  }
}
void BM_DataTexts(benchmark::State& state) { read_texts(state, false); }
void BM_DataTextsMade(benchmark::State& state) { read_texts(state, true); }
BENCHMARK(BM_DataTexts)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DataTextsMade)->Unit(benchmark::kMicrosecond);

void BM_DataTextsGeneral(benchmark::State& state) {
  const fs::path d = fs::path(dir()) / "texts";
  for (auto _ : state) {
    std::map<std::string, TextTable> texts;
    for (const auto& e : fs::directory_iterator(d)) {
      texts[e.path().stem().string()] = parse_texts(read_text_file(e.path().string()), e.path().string());
    }
    benchmark::DoNotOptimize(texts);
  }
}
BENCHMARK(BM_DataTextsGeneral)->Unit(benchmark::kMicrosecond);

void BM_DataHints(benchmark::State& state) {
  const std::string file = (fs::path(dir()) / "hints.json").string();
  for (auto _ : state) benchmark::DoNotOptimize(load_hints(file));
}
BENCHMARK(BM_DataHints)->Unit(benchmark::kMicrosecond);

void BM_DataHintsGeneral(benchmark::State& state) {
  const std::string file = (fs::path(dir()) / "hints.json").string();
  for (auto _ : state) benchmark::DoNotOptimize(parse_hints(read_text_file(file), file));
}
BENCHMARK(BM_DataHintsGeneral)->Unit(benchmark::kMicrosecond);

void BM_DataWhole(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(GameData::load(dir(), ""));
}
BENCHMARK(BM_DataWhole)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace carom
