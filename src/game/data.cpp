#include "game/data.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <span>
#include <sstream>
#ifdef _WIN32
#include <windows.h>
#endif

#include "ads/identifiers.h"
#include "common/fonts.h"
#include "common/sound.h"
#include "common/sprite_names.h"
#include "runtime/effects.h"
#include "runtime/json_file.h"
#include "game/kinds.h"
#include "shell/scenes.h"

#ifndef CAROM_VERSION
#define CAROM_VERSION "unknown"
#endif
#ifndef CAROM_SOURCE_ASSETS
#define CAROM_SOURCE_ASSETS ""
#endif

namespace carom {

namespace fs = std::filesystem;

std::unique_ptr<GameData> GameData::load(const std::string& asset_dir, const std::string& scene_override_dir) {
  auto d = std::make_unique<GameData>();
  d->kinds = game_kinds();
  d->assets = Assets::load(asset_dir);
  d->scenes = load_scenes(scene_order(), (fs::path(asset_dir) / "scenes").string(), scene_override_dir, d->kinds);
  // The sounds the game plays, by handle; every one must be in the sound table.
  for (const SoundName& s : sounds::all) {
    if (!d->assets.sound_frames.count(s.name)) {
      throw AssetError((fs::path(asset_dir) / "sounds").string() + ": no sound \"" + s.name +
                       "\", which the game plays");
    }
  }
  // The fonts the game writes with, by handle; every one must be in the font table.
  const fs::path font_table = fs::path(asset_dir) / "fonts" / "fonts.json";
  const nlohmann::json font_names = read_json_file(font_table.string());
  for (const FontName& f : fonts::all) {
    if (!font_names.is_object() || !font_names.contains(f.name)) {
      throw AssetError(font_table.string() + ": no font \"" + f.name + "\", which the game writes with");
    }
  }
  // The sprites drawn by name, and the effects' pictures.
  using Sprites = std::span<const SpriteName>;
  for (Sprites table : {Sprites(sprites::all), Sprites(effect_sprites::all)}) {
    for (const SpriteName& s : table) {
      if (!d->assets.sprite(s)) {
        throw AssetError((fs::path(asset_dir) / "sprites").string() + ": no sprite \"" + s.name +
                         "\", which the game draws");
      }
    }
  }
  // Kinds name their sprites; every one must be in the sprite tables.
  for (const KindInfo* k : d->kinds.all()) {
    if (!k->sprite.empty() && !d->assets.sprite(k->sprite)) {
      throw AssetError((fs::path(asset_dir) / "sprites").string() + ": no sprite \"" + k->sprite +
                       "\", which the kind \"" + k->name + "\" shows");
    }
  }
  // The advertising identifiers of the Android build; a build without the
  // file has none.
  const fs::path ad_config = fs::path(asset_dir) / ads::kConfigFile;
  if (fs::exists(ad_config)) {
    std::ifstream in(ad_config, std::ios::binary);
    if (!in) throw AssetError(ad_config.string() + ": cannot be read");
    std::stringstream text;
    text << in.rdbuf();
    const ads::Identifiers ids = ads::parse_config(text.str(), ad_config.string());
    d->settings.ad_init_id = ids.init_id;
    d->settings.ad_banner_id = ids.banner_id;
  }
  d->settings.version = CAROM_VERSION;
  // The hints proven by carom-solve; a build without the file shows none.
  const fs::path hints = fs::path(asset_dir) / "hints.json";
  if (fs::exists(hints)) d->hints = load_hints(hints.string());
  return d;
}

std::unique_ptr<GameData> GameData::load_or_say(const std::string& asset_dir, const std::string& scene_override_dir,
                                                const std::string& program, std::ostream& err) {
  try {
    return load(asset_dir, scene_override_dir);
  } catch (const AssetError& e) {
    err << program << ": " << e.what() << "\n";
    return nullptr;
  }
}

namespace {

// Where the running binary lies, whatever folder it was started from.
fs::path running_binary(const std::string& argv0) {
  std::error_code ec;
#ifdef _WIN32
  std::wstring name(32768, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  if (n > 0 && n < name.size()) return fs::path(name.substr(0, n));
#else
  fs::path exe = fs::canonical("/proc/self/exe", ec);
  if (!ec) return exe;
#endif
  return fs::absolute(argv0, ec);
}

}  // namespace

std::string find_asset_dir(const std::string& argv0) {
  std::error_code ec;
  const fs::path exe = running_binary(argv0);
  const fs::path bin = exe.parent_path();
  for (const fs::path& p : {bin / "assets", bin / ".." / "share" / "carom" / "assets"}) {
    if (fs::is_directory(p / "scenes", ec)) return p.lexically_normal().string();
  }
  return CAROM_SOURCE_ASSETS;
}

std::string default_data_dir() {
#ifdef _WIN32
  // The per-user application data folder, as the window's save lies in.
  if (const wchar_t* a = _wgetenv(L"APPDATA"); a && *a) {
    const std::u8string dir = (fs::path(a) / "carom").u8string();
    return std::string(reinterpret_cast<const char*>(dir.data()), dir.size());
  }
#endif
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return (fs::path(x) / "carom").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "carom").string();
  return ".";
}

}  // namespace carom
