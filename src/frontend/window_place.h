// What the desktop window keeps of itself between runs, in "Window.ini"
// beside the save: its place, its size and whether it was full screen. And
// the screenshot key's folder: the player's pictures folder, or the data
// folder where there is none.
#pragma once

#include <optional>
#include <string>

#include "runtime/ini.h"
#include "runtime/sdl/window.h"

namespace carom {

inline constexpr const char* kWindowFile = "Window.ini";

std::optional<sdl::WindowPlace> load_window_place(IniStore& ini);
void save_window_place(IniStore& ini, const sdl::WindowPlace& place);

// The player's pictures folder ("" when there is none).
std::string pictures_dir();

}  // namespace carom
