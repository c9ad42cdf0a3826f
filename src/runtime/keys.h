// The keys the game knows, by code. The back key is 8 on every system (the
// phone's Back button, Escape and Backspace all arrive as it); the others take
// the codes of the keyboard's usual virtual-key table.
#pragma once

#include <optional>
#include <string_view>

namespace carom {

namespace keys {
constexpr int back = 8;
constexpr int enter = 13;
constexpr int shift = 16;
constexpr int space = 32;
constexpr int left = 37;
constexpr int up = 38;
constexpr int right = 39;
constexpr int down = 40;
constexpr int p = 80;
constexpr int r = 82;
}  // namespace keys

// A gamepad's buttons, as the game uses them (the d-pad's four among them).
enum class PadButton { a, b, start, up, down, left, right, lb, rb };

// A key by the name the runner's scripts give it ("enter", "left", "p"), if any.
std::optional<int> key_by_name(std::string_view name);

}  // namespace carom
