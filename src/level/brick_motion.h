// The ways a kill brick of a made level may move, chosen in the editor: the
// game's own kinds of movement as the shipped levels' rules use them (a swing
// up and down or side to side between two bounds, and the four path shapes at
// the speeds and end actions the levels give them), started from where the
// brick stands. A level file keeps a choice as short text ("updown 192",
// "arch"); the played scene hands it to the brick as its role
// ("motion updown 192"), so the solver plays it exactly as a player meets it.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "level/hazard_rules.h"
#include "runtime/geometry.h"

namespace carom {

struct Path;

enum class MotionKind { swing_vertical, swing_horizontal, path };

struct MotionShape {
  const char* name;   // in the level file
  const char* label;  // what the editor says of it
  MotionKind kind;
  const char* path;   // the path shape, for a path
  double speed;       // pixels a frame
  PathEnd end;        // for a path
};

// A swing's span: from where the brick stands, down or rightward.
inline constexpr double kMinSpan = 16, kMaxSpan = 448;
inline constexpr double kSpans[] = {96, 192, 288};  // the editor's choices

struct BrickMotion {
  const MotionShape* shape = nullptr;  // none: the brick stands still
  double span = 0;                     // a swing's; 0 for a path
  bool operator==(const BrickMotion&) const = default;
};

std::span<const MotionShape> motion_shapes();

// A motion from its text: a known name, a swing with a whole span from
// kMinSpan to kMaxSpan, a path with none. Nothing for anything else; "" is
// the brick standing still.
std::optional<BrickMotion> parse_motion(std::string_view text);
std::string motion_text(const BrickMotion& m);
// "up and down, 192 px", "an arch", "stands still".
std::string motion_label(const BrickMotion& m);

// The role that carries a motion into a played scene, and the motion back out of one.
inline constexpr std::string_view kMotionRole = "motion ";
std::string motion_role(std::string_view motion_text);
std::optional<BrickMotion> motion_of_role(std::string_view role);

// The editor's Path button steps through these, "stands still" first.
std::vector<BrickMotion> motion_choices();

// The points the brick's middle passes through, for a brick standing at `at`
// turned by `angle` degrees (a path turns with its brick; a swing keeps to
// its axis). `path` is the motion's path shape (unused for a swing).
std::vector<Vec2> motion_track(const BrickMotion& m, Vec2 at, double angle, const Path* path);

// The swing rule a swinging brick follows from where it stands.
SwingRule swing_from(const BrickMotion& m, Vec2 at);

}  // namespace carom
