#include "app/headless_game.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#ifdef _WIN32
#include <windows.h>
#endif

#include "ads/identifiers.h"
#include "app/kinds.h"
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
  // The scenes are read against the registry, so the kinds must be in place before this call.
  d->scenes = load_scenes(scene_order(), (fs::path(asset_dir) / "scenes").string(), scene_override_dir, d->kinds);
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
  // A missing file leaves the identifiers unset, while one that exists but cannot be opened is an
  // error.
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

// Turns an AssetError into one line on `err` and a null result; other exceptions still reach the
// caller.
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
  // The result is 0 on failure and the buffer's full size when the path was cut short; both fall
  // through to argv0.
  const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
  if (n > 0 && n < name.size()) return fs::path(name.substr(0, n));
#else
  // This is Linux's link to the running program. Where it cannot be resolved, argv0 is taken
  // relative to the current folder.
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
  // The folder beside the binary comes before the installed one, and either counts only if it
  // holds `scenes`. For /usr/bin/carom the second is /usr/share/carom/assets.
  for (const fs::path& p : {bin / "assets", bin / ".." / "share" / "carom" / "assets"}) {
    if (fs::is_directory(p / "scenes", ec)) return p.lexically_normal().string();
  }
  return CAROM_SOURCE_ASSETS;
}

std::string default_data_dir() {
#ifdef _WIN32
  // The per-user application data folder, as the window's save lies in.
  if (const wchar_t* a = _wgetenv(L"APPDATA"); a && *a) {
    // The path is kept as UTF-8 whatever the system's code page; the cast only turns char8_t into
    // char.
    const std::u8string dir = (fs::path(a) / "carom").u8string();
    return std::string(reinterpret_cast<const char*>(dir.data()), dir.size());
  }
#endif
  // A relative XDG_DATA_HOME is passed over, as the XDG rules ask, and HOME is tried next.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x == '/') return (fs::path(x) / "carom").string();
  if (const char* h = std::getenv("HOME"); h && *h) return (fs::path(h) / ".local" / "share" / "carom").string();
  return ".";
}

// The frame callbacks look at world_ when they are called, and answer 0 while there is no world
// yet.
HeadlessGame::HeadlessGame(const GameData& data, const HeadlessOptions& o)
    : audio_(data.assets),
      effects_(data.assets),
      effects_canvas_(canvas_, effects_, events_, [this] { return world_ ? world_->frame() : 0L; }),
      system_(o.os, o.display_width, o.display_height),
      ini_(o.data_dir.empty() ? IniStore::in_memory() : IniStore(o.data_dir, o.log)),
      record_texts_(o.record_texts) {
  // Only phone builds with an advertising service have adverts.
  if (o.os == OsFamily::Android) {
    ads_ = std::make_unique<headless::SimulatedAds>([this] { return world_ ? world_->frame() : 0L; });
  }
  if (o.hints) {
    hints_ = std::make_unique<HintProver>(data, ProofSetting{o.os, o.display_width, o.display_height}, false);
  }
  // This comes after the adverts and the prover because platform() takes their pointers as they
  // are now; earlier, the world would be handed null for both.
  world_ = std::make_unique<World>(data.kinds, data.assets, World::SharedScenes{data.scenes}, platform(), o.seed);
  world_->settings = data.settings;
}

// The callbacks are made anew, since those of `from` read the frame of its own world.
HeadlessGame::HeadlessGame(const HeadlessGame& from, std::vector<std::unique_ptr<Instance>> spare)
    : audio_(from.audio_),
      canvas_(from.canvas_),
      events_(from.events_),
      effects_(from.effects_),
      effects_canvas_(canvas_, effects_, events_, [this] { return world_ ? world_->frame() : 0L; }),
      system_(from.system_),
      ini_(from.ini_),
      record_texts_(from.record_texts_) {
  if (from.ads_) {
    ads_ = std::make_unique<headless::SimulatedAds>(*from.ads_, [this] { return world_ ? world_->frame() : 0L; });
  }
  world_ = std::make_unique<World>(*from.world_, platform(), std::move(spare));
}

std::unique_ptr<HeadlessGame> HeadlessGame::copy() const {
  return std::unique_ptr<HeadlessGame>(new HeadlessGame(*this, {}));
}

// Takes the instances out of `spent` before destroying it and hands them to the new world. A null
// `spent` gives a plain copy; it must not be this game itself, which is still read afterwards.
std::unique_ptr<HeadlessGame> HeadlessGame::copy(std::unique_ptr<HeadlessGame> spent) const {
  std::vector<std::unique_ptr<Instance>> spare;
  if (spent) spare = spent->world_->take_instances();
  spent.reset();
  return std::unique_ptr<HeadlessGame>(new HeadlessGame(*this, std::move(spare)));
}

// The pointers lead into this object, so they are good only while it lives. Without text recording
// the world gets neither canvas nor events.
Platform HeadlessGame::platform() {
  Platform p;
  p.canvas = record_texts_ ? &effects_canvas_ : nullptr;
  p.events = record_texts_ ? &events_ : nullptr;
  p.audio = &audio_;
  p.system = &system_;
  p.ini = &ini_;
  p.ads = ads_.get();
  p.hints = hints_.get();  // copies prove no hints of their own
  return p;
}

}  // namespace carom
