// Plane geometry for contact shapes: convex quads and disks, placed by an
// instance's position, scale and angle. Angles are degrees counterclockwise on
// a screen whose y grows downward.
#pragma once

#include <array>
#include <cmath>
#include <optional>
#include <vector>

namespace carom {

struct Vec2 {
  double x = 0, y = 0;
};

inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
inline double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

constexpr double kPi = 3.14159265358979323846;
inline double deg_to_rad(double d) { return d * kPi / 180.0; }

// Direction in degrees from one point to another, in [0, 360): right 0, up 90.
double point_direction(Vec2 from, Vec2 to);
// Wraps an angle into [0, 360).
double wrap_degrees(double d);

// Where a local sprite point ends up once the sprite is scaled, turned and
// placed at pos (origin already subtracted from local).
class Transform {
 public:
  Transform(Vec2 pos, double xscale, double yscale, double angle);
  Vec2 apply(Vec2 local) const {
    const double sx = local.x * xscale_, sy = local.y * yscale_;
    return {pos_.x + sx * cos_ + sy * sin_, pos_.y - sx * sin_ + sy * cos_};
  }
  double xscale() const { return xscale_; }
  double yscale() const { return yscale_; }

 private:
  Vec2 pos_;
  double xscale_, yscale_, cos_, sin_;
};

// One placed piece of a contact shape.
struct Quad {
  std::array<Vec2, 4> p;  // corners in order around the quad
};
struct Disk {
  Vec2 c;
  double r = 0;
};

// A short list kept inline, so that placing a shape never allocates.
template <typename T, size_t N>
struct Parts {
  std::array<T, N> items{};
  size_t count = 0;
  static constexpr size_t capacity = N;
  void push_back(const T& t) { items[count++] = t; }
  void reserve(size_t) {}
  bool empty() const { return count == 0; }
  size_t size() const { return count; }
  const T* begin() const { return items.data(); }
  const T* end() const { return items.data() + count; }
};

// A placed contact shape: the union of its quads and disks.
struct Shape {
  static constexpr size_t kMaxParts = 6;
  Parts<Quad, kMaxParts> quads;
  Parts<Disk, kMaxParts> disks;
  // Axis-aligned bounds, kept up to date by finish().
  double left = 0, top = 0, right = 0, bottom = 0;
  bool empty() const { return quads.empty() && disks.empty(); }
  bool contains(Vec2 p) const;
  void bounds(double& l, double& t, double& r, double& b) const {
    l = left;
    t = top;
    r = right;
    b = bottom;
  }
  // Computes the bounds once the parts are in.
  void finish();
};

bool overlaps(const Shape& a, const Shape& b);

// The shortest move of `a` that separates it from `b`, when they overlap.
std::optional<Vec2> separation(const Shape& a, const Shape& b);

}  // namespace carom
