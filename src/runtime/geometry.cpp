/*
 * Tests shapes made of quads and disks for overlap and finds the push that parts them. Each pair
 * of parts, one from either shape, goes to a test for its kinds, which yields a depth and a unit
 * direction, or nothing when the parts are apart or only touch. overlaps() asks whether there was
 * such a push, separation() takes the deepest. The bounds that overlaps() and contains() check
 * first come from finish(), which must run again after the parts change.
 */
#include "runtime/geometry.h"

#include "runtime/same_maths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace carom {

double wrap_degrees(double d) {
  // fmod keeps the sign, so -90 is still -90 here and needs the turn added to become 270.
  d = std::fmod(d, 360.0);
  if (d < 0) d += 360.0;
  return d;
}

double point_direction(Vec2 from, Vec2 to) {
  // y grows downward, angles grow counterclockwise on the screen.
  return wrap_degrees(same::atan2(-(to.y - from.y), to.x - from.x) * 180.0 / kPi);
}

Transform::Transform(Vec2 pos, double xscale, double yscale, double angle)
    : pos_(pos), xscale_(xscale), yscale_(yscale) {
  // A counterclockwise turn on screen, where y points down; exact for the
  // right angles that level designs use most.
  const double a = wrap_degrees(angle);
  // Comparing with == works for negative right angles too, as -90 has already been wrapped to 270.
  if (a == 0) {
    cos_ = 1, sin_ = 0;
  } else if (a == 90) {
    cos_ = 0, sin_ = 1;
  } else if (a == 180) {
    cos_ = -1, sin_ = 0;
  } else if (a == 270) {
    cos_ = 0, sin_ = -1;
  } else {
    same::sin_cos_degrees(a, sin_, cos_);
  }
}

namespace {

// Projection of a quad onto an axis.
void project(const Quad& q, Vec2 axis, double& lo, double& hi) {
  lo = hi = dot(q.p[0], axis);
  for (int i = 1; i < 4; ++i) {
    const double v = dot(q.p[i], axis);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
}

Vec2 centre(const Quad& q) {
  return (q.p[0] + q.p[1] + q.p[2] + q.p[3]) * 0.25;
}

// Penetration depth and direction (pushing a out of b); nullopt when apart.
struct Push {
  double depth;
  Vec2 dir;
};

// Separating axis test: convex quads are apart if their projections onto the normal of some edge
// do not overlap. Otherwise the axis of least overlap gives the shortest way out. Spans 0 to 10
// and 8 to 20 overlap by 10 - 8 = 2.
std::optional<Push> quad_quad(const Quad& a, const Quad& b) {
  Push best{std::numeric_limits<double>::infinity(), {}};
  for (const Quad* q : {&a, &b}) {
    for (int i = 0; i < 4; ++i) {
      const Vec2 e = q->p[(i + 1) % 4] - q->p[i];
      Vec2 axis{-e.y, e.x};
      const double len = same::length(axis.x, axis.y);
      // An edge without length has no normal, and scaling by 1 / len would divide by zero.
      if (len == 0) continue;
      axis = axis * (1.0 / len);
      double alo, ahi, blo, bhi;
      project(a, axis, alo, ahi);
      project(b, axis, blo, bhi);
      const double d = std::min(ahi, bhi) - std::max(alo, blo);
      if (d <= 0) return std::nullopt;
      if (d < best.depth) best = {d, axis};
    }
  }
  // An edge normal may point either way, so it is turned to lead from b's centre towards a's.
  if (dot(centre(a) - centre(b), best.dir) < 0) best.dir = best.dir * -1.0;
  return best;
}

Vec2 closest_on_quad(const Quad& q, Vec2 p, bool& inside) {
  // Inside test by edge signs, then the nearest point of the outline.
  int pos = 0, neg = 0;
  Vec2 best{};
  double best_d = std::numeric_limits<double>::infinity();
  for (int i = 0; i < 4; ++i) {
    const Vec2 a = q.p[i], b = q.p[(i + 1) % 4];
    const Vec2 e = b - a;
    const double cross = e.x * (p.y - a.y) - e.y * (p.x - a.x);
    if (cross > 0) ++pos;
    if (cross < 0) ++neg;
    const double ee = dot(e, e);
    double t = ee > 0 ? dot(p - a, e) / ee : 0;
    // The foot of the perpendicular can fall beyond the edge, and clamping moves it to the nearer
    // corner.
    t = std::clamp(t, 0.0, 1.0);
    const Vec2 c = a + e * t;
    const double d = same::length(p.x - c.x, p.y - c.y);
    if (d < best_d) {
      best_d = d;
      best = c;
    }
  }
  // A mirrored quad winds the other way and flips all the signs, so only mixed signs mean outside.
  // A point on the outline counts as inside.
  inside = pos == 0 || neg == 0;
  return best;
}

std::optional<Push> disk_quad(const Disk& d, const Quad& q) {
  bool inside = false;
  const Vec2 c = closest_on_quad(q, d.c, inside);
  const Vec2 v = d.c - c;
  const double dist = same::length(v.x, v.y);
  if (inside) {
    // With its centre inside, the disk must first travel to the outline and then its radius
    // further: radius 5 and distance 3 give 8, against 2 when the centre is outside. v points
    // inward here, hence the minus. A centre right on the outline has no direction and is pushed
    // up.
    Vec2 dir = dist > 0 ? v * (-1.0 / dist) : Vec2{0, -1};
    return Push{d.r + dist, dir};
  }
  if (dist >= d.r) return std::nullopt;
  Vec2 dir = dist > 0 ? v * (1.0 / dist) : Vec2{0, -1};
  return Push{d.r - dist, dir};
}

std::optional<Push> disk_disk(const Disk& a, const Disk& b) {
  const Vec2 v = a.c - b.c;
  const double dist = same::length(v.x, v.y);
  if (dist >= a.r + b.r) return std::nullopt;
  Vec2 dir = dist > 0 ? v * (1.0 / dist) : Vec2{0, -1};
  return Push{a.r + b.r - dist, dir};
}

template <typename F>
void each_pair(const Shape& a, const Shape& b, F&& f) {
  for (const auto& x : a.quads) {
    for (const auto& y : b.quads) f(quad_quad(x, y));
    for (const auto& y : b.disks) {
      auto p = disk_quad(y, x);
      // disk_quad() pushes the disk out of the quad, but here the quad belongs to a, the shape to
      // be moved.
      if (p) p->dir = p->dir * -1.0;
      f(p);
    }
  }
  for (const auto& x : a.disks) {
    for (const auto& y : b.quads) f(disk_quad(x, y));
    for (const auto& y : b.disks) f(disk_disk(x, y));
  }
}

bool quad_bounds_overlap(const Shape& a, const Shape& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

}  // namespace

bool Shape::contains(Vec2 p) const {
  if (empty() || p.x < left || p.x > right || p.y < top || p.y > bottom) return false;
  for (const auto& q : quads) {
    bool inside = false;
    closest_on_quad(q, p, inside);
    if (inside) return true;
  }
  for (const auto& d : disks) {
    if (same::length(p.x - d.c.x, p.y - d.c.y) <= d.r) return true;
  }
  return false;
}

void Shape::finish() {
  double& l = left;
  double& t = top;
  double& r = right;
  double& b = bottom;
  // Starting from inverted infinities lets the first point set all four sides, and leaves a shape
  // without parts with bounds that overlap nothing.
  l = t = std::numeric_limits<double>::infinity();
  r = b = -std::numeric_limits<double>::infinity();
  for (const auto& q : quads) {
    for (const auto& p : q.p) {
      l = std::min(l, p.x);
      r = std::max(r, p.x);
      t = std::min(t, p.y);
      b = std::max(b, p.y);
    }
  }
  for (const auto& d : disks) {
    l = std::min(l, d.c.x - d.r);
    r = std::max(r, d.c.x + d.r);
    t = std::min(t, d.c.y - d.r);
    b = std::max(b, d.c.y + d.r);
  }
}

bool overlaps(const Shape& a, const Shape& b) {
  if (a.empty() || b.empty() || !quad_bounds_overlap(a, b)) return false;
  bool hit = false;
  each_pair(a, b, [&](const std::optional<Push>& p) { hit = hit || p.has_value(); });
  return hit;
}

std::optional<Vec2> separation(const Shape& a, const Shape& b) {
  if (a.empty() || b.empty()) return std::nullopt;
  std::optional<Push> deepest;
  each_pair(a, b, [&](const std::optional<Push>& p) {
    // Pushes are not added up: depths 2 and 5 give a move of 5 along the second one's direction.
    // On a tie the first pair found wins.
    if (p && (!deepest || p->depth > deepest->depth)) deepest = p;
  });
  if (!deepest) return std::nullopt;
  return deepest->dir * deepest->depth;
}

}  // namespace carom
