/*
 * Keeps the window's place in an ini file and finds the folder for screenshots. Loading and saving
 * each open the file, go through the same five keys of one section and close it again. The folder
 * search takes the system's answer only if that folder exists, and otherwise returns "".
 */
#include "frontend/window_place.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace carom {

namespace fs = std::filesystem;

namespace {

constexpr const char* kSection = "Window";

// The error_code form makes an unreadable path count as no folder instead of throwing.
bool is_dir(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// An unset variable and an empty one both come back as "".
std::string env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

#ifndef _WIN32
// XDG_PICTURES_DIR as ~/.config/user-dirs.dirs gives it: "$HOME/Pictures".
std::string xdg_pictures(const std::string& home) {
  const std::string config = env("XDG_CONFIG_HOME").empty() ? home + "/.config" : env("XDG_CONFIG_HOME");
  std::ifstream in(config + "/user-dirs.dirs");
  for (std::string line; std::getline(in, line);) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    // The key test comes first: an empty line fails it, so back() is not called on an empty
    // string.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string v = line.substr(key.size(), line.size() - key.size() - 1);
    // "$HOME" is 5 characters: with home "/home/me", "$HOME/Pictures" becomes "/home/me/Pictures".
    if (v.rfind("$HOME", 0) == 0) v = home + v.substr(5);
    // An empty or relative value is passed over and the search goes on.
    if (!v.empty() && v[0] == '/') return v;
  }
  return "";
}
#endif

}  // namespace

std::optional<sdl::WindowPlace> load_window_place(IniStore& ini) {
  if (!ini.exists(kWindowFile)) return std::nullopt;
  ini.open(kWindowFile);
  sdl::WindowPlace p;
  p.x = static_cast<int>(ini.read(kSection, "X", 0));
  p.y = static_cast<int>(ini.read(kSection, "Y", 0));
  p.width = static_cast<int>(ini.read(kSection, "Width", 0));
  p.height = static_cast<int>(ini.read(kSection, "Height", 0));
  p.fullscreen = ini.read(kSection, "FullScreen", 0) != 0;
  // Closed before the check below, so a refused place does not leave the file open.
  ini.close();
  // A width or height that reads as 0 means no usable place; x and y may be anything, negative
  // too.
  if (p.width <= 0 || p.height <= 0 || p.width > 100000 || p.height > 100000) return std::nullopt;
  return p;
}

void save_window_place(IniStore& ini, const sdl::WindowPlace& p) {
  ini.open(kWindowFile);
  ini.write(kSection, "X", p.x);
  ini.write(kSection, "Y", p.y);
  ini.write(kSection, "Width", p.width);
  ini.write(kSection, "Height", p.height);
  ini.write(kSection, "FullScreen", p.fullscreen ? 1 : 0);
  ini.close();
}

std::string pictures_dir() {
#ifdef _WIN32
  const fs::path p = fs::path(env("USERPROFILE")) / "Pictures";
  // With USERPROFILE empty, p would be the relative "Pictures" under the current folder, hence the
  // second test.
  return is_dir(p) && !env("USERPROFILE").empty() ? p.string() : "";
#else
  const std::string home = env("HOME");
  if (home.empty()) return "";
  // A configured folder that does not exist falls through to ~/Pictures.
  if (const std::string xdg = xdg_pictures(home); is_dir(xdg)) return xdg;
  const fs::path p = fs::path(home) / "Pictures";
  return is_dir(p) ? p.string() : "";
#endif
}

}  // namespace carom
