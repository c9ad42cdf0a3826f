/*
 * Turns a brick's chosen movement between its forms: short text, a role string, an editor label, a
 * list of track points and a swing rule. One constant table of shapes lies behind them all, and a
 * motion points into that table, so equal motions compare equal by address. Roles are read by
 * stripping their prefix and handing the rest to the text parser, which alone decides what is
 * valid.
 */
#include "level/brick_motion.h"

#include <charconv>

#include "runtime/assets.h"

namespace carom {

namespace {

constexpr PathEnd kReverse = PathEnd::reverse;
constexpr PathEnd kContinue = PathEnd::continue_on;

// The swings go at the pace most swinging bricks of the levels keep; each
// path at the speed and with the end action its levels give it.
constexpr MotionShape kShapes[] = {
    {"updown", "up and down", MotionKind::swing_vertical, nullptr, 4, kReverse},
    {"sideways", "side to side", MotionKind::swing_horizontal, nullptr, 4, kReverse},
    {"line", "along a line", MotionKind::path, "path1", 13, kReverse},
    {"arch", "over an arch", MotionKind::path, "path2", 9, kReverse},
    {"loop", "round a loop", MotionKind::path, "path3", 10, kContinue},
    {"curve", "along a curve", MotionKind::path, "path4", 15, kReverse},
};

// Leaves room to spare: the longest text that parses, such as "sideways 448", has 12 characters.
constexpr size_t kMaxMotionText = 16;

}  // namespace

std::span<const MotionShape> motion_shapes() { return kShapes; }

std::optional<BrickMotion> parse_motion(std::string_view text) {
  if (text.empty()) return BrickMotion{};
  if (text.size() > kMaxMotionText) return std::nullopt;
  const size_t space = text.find(' ');
  // Without a space, `space` is npos and the name is the whole text.
  const std::string_view name = text.substr(0, space);
  for (const MotionShape& s : kShapes) {
    if (name != s.name) continue;
    const bool swing = s.kind != MotionKind::path;
    // A path takes no span, so even a trailing space, as in "arch ", is refused.
    if (!swing) return space == std::string_view::npos ? std::optional(BrickMotion{&s, 0}) : std::nullopt;
    if (space == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(space + 1);
    int span = 0;
    const auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), span);
    // Text left after the number ("192x"), an overflowing number and a leading zero ("0192") all
    // fail, so an accepted text comes back unchanged from motion_text.
    if (err != std::errc{} || end != digits.data() + digits.size() || digits.empty() || digits[0] == '0' ||
        span < kMinSpan || span > kMaxSpan) {
      return std::nullopt;
    }
    return BrickMotion{&s, static_cast<double>(span)};
  }
  return std::nullopt;
}

std::string motion_text(const BrickMotion& m) {
  if (!m.shape) return "";
  if (m.shape->kind == MotionKind::path) return m.shape->name;
  // The cast drops a fraction; spans from the parser and the editor's choices are whole.
  return std::string(m.shape->name) + " " + std::to_string(static_cast<int>(m.span));
}

std::string motion_label(const BrickMotion& m) {
  if (!m.shape) return "stands still";
  if (m.shape->kind == MotionKind::path) return m.shape->label;
  return std::string(m.shape->label) + ", " + std::to_string(static_cast<int>(m.span)) + " px";
}

std::string motion_role(std::string_view text) { return std::string(kMotionRole) + std::string(text); }

std::optional<BrickMotion> motion_of_role(std::string_view role) {
  if (role.substr(0, kMotionRole.size()) != kMotionRole) return std::nullopt;
  auto m = parse_motion(role.substr(kMotionRole.size()));
  // The bare prefix parses as standing still, which counts here as no motion.
  if (!m || !m->shape) return std::nullopt;
  return m;
}

std::vector<BrickMotion> motion_choices() {
  std::vector<BrickMotion> out{BrickMotion{}};
  for (const MotionShape& s : kShapes) {
    if (s.kind == MotionKind::path) {
      out.push_back({&s, 0});
    } else {
      for (double span : kSpans) out.push_back({&s, span});
    }
  }
  return out;
}

std::vector<Vec2> motion_track(const BrickMotion& m, Vec2 at, double angle, const Path* path) {
  if (!m.shape) return {at};
  switch (m.shape->kind) {
    case MotionKind::swing_vertical:
      return {at, {at.x, at.y + m.span}};
    case MotionKind::swing_horizontal:
      return {at, {at.x + m.span, at.y}};
    case MotionKind::path:
      break;
  }
  if (!path || path->points.empty()) return {at};
  // As the brick follows it: the first point where the brick stands, the
  // shape turned about it.
  const Transform t{at, 1, 1, angle};
  std::vector<Vec2> out;
  for (const Vec2& p : path->points) out.push_back(t.apply(p - path->points.front()));
  // A closed path repeats its first point, so the track ends where it began.
  if (path->closed) out.push_back(out.front());
  return out;
}

// The bounds start at the brick's place: "updown 192" at y 100 swings between 100 and 292. With no
// shape, the speed is 0.
SwingRule swing_from(const BrickMotion& m, Vec2 at) {
  const bool vertical = m.shape && m.shape->kind == MotionKind::swing_vertical;
  const double from = vertical ? at.y : at.x;
  return {0, 0, vertical ? Axis::vertical : Axis::horizontal, from, from + m.span, false,
          m.shape ? m.shape->speed : 0, false};
}

}  // namespace carom
