// The simulation's own sine, cosine, arc tangent and length: the same
// operations in the same order on every platform, so that a shot flies the
// same to the last bit on Linux, Windows and in the browser, whose maths
// libraries each round these functions their own way. Only IEEE additions,
// multiplications, divisions and square roots (the same everywhere, with no
// fused multiply-add) are used. Drawing may use the library's own.
#pragma once

namespace carom::same {

// The sine and cosine of an angle in degrees; exact at the right angles.
void sin_cos_degrees(double degrees, double& sine, double& cosine);
// atan2(y, x) in radians, in [-pi, pi].
double atan2(double y, double x);
// The length of (x, y), as sqrt(x * x + y * y).
double length(double x, double y);

}  // namespace carom::same
