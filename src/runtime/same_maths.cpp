/*
 * Computes sine and cosine of degrees, an arctangent in radians and a length without the library's
 * sin, cos and atan2, whose last bits can differ between systems. The angle functions fold their
 * input into a small range where a short polynomial is accurate, then undo the folding by swaps
 * and signs.
 */
#include "runtime/same_maths.h"

#include <cmath>

namespace carom::same {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180.0;

// Polynomials for sin and cos on [0, pi/4] (the classic minimax kernels).
constexpr double S1 = -1.66666666666666324348e-01, S2 = 8.33333333332248946124e-03,
                 S3 = -1.98412698298579493134e-04, S4 = 2.75573137070700676789e-06,
                 S5 = -2.50507602534068634195e-08, S6 = 1.58969099521155010221e-10;
constexpr double C1 = 4.16666666666666019037e-02, C2 = -1.38888888888741095749e-03,
                 C3 = 2.48015872894767294178e-05, C4 = -2.75573143513906633035e-07,
                 C5 = 2.08757232129817482790e-09, C6 = -1.13596475577881948265e-11;

double kernel_sin(double x) {
  const double z = x * x;
  const double r = S2 + z * (S3 + z * (S4 + z * (S5 + z * S6)));
  return x + (z * x) * (S1 + z * r);
}

double kernel_cos(double x) {
  const double z = x * x;
  const double r = z * (C1 + z * (C2 + z * (C3 + z * (C4 + z * (C5 + z * C6)))));
  return 1.0 - (0.5 * z - z * r);
}

// atan(u) for |u| <= tan(pi/8), by its series, summed from the small end.
double atan_small(double u) {
  constexpr int kTerms = 24;
  const double z = u * u;
  double sum = 0;
  // At the largest u, z is about 0.17, so the first term left out is far below a double's
  // precision.
  for (int k = kTerms - 1; k >= 0; --k) sum = (k % 2 ? -1.0 : 1.0) / (2 * k + 1) + z * sum;
  return u * sum;
}

}  // namespace

void sin_cos_degrees(double degrees, double& sine, double& cosine) {
  double d = std::fmod(degrees, 360.0);  // exact
  // fmod keeps the dividend's sign: -90 becomes 270.
  if (d < 0) d += 360.0;
  // Adding 360 to a tiny negative remainder such as -1e-20 rounds to 360 itself.
  if (d >= 360.0) d = 0;
  // The quarter turn and what is left of it: both subtractions are exact.
  int quarter = 0;
  if (d >= 270.0) {
    quarter = 3, d -= 270.0;
  } else if (d >= 180.0) {
    quarter = 2, d -= 180.0;
  } else if (d >= 90.0) {
    quarter = 1, d -= 90.0;
  }
  double s, c;
  // Above 45 the complement is used, as sin d = cos(90 - d), which keeps the kernels within [0,
  // pi/4].
  if (d > 45.0) {
    const double x = (90.0 - d) * kRadiansPerDegree;
    s = kernel_cos(x);
    c = kernel_sin(x);
  } else {
    const double x = d * kRadiansPerDegree;
    s = kernel_sin(x);
    c = kernel_cos(x);
  }
  // 300 degrees is quarter 3 with 30 left: sine is -cos 30, cosine is sin 30.
  switch (quarter) {
    case 0: sine = s, cosine = c; break;
    case 1: sine = c, cosine = -s; break;
    case 2: sine = -s, cosine = -c; break;
    default: sine = -c, cosine = s; break;
  }
}

double atan2(double y, double x) {
  // Handled apart because the ratio below would be 0 / 0.
  if (x == 0 && y == 0) return std::signbit(x) ? (std::signbit(y) ? -kPi : kPi) : (std::signbit(y) ? -0.0 : 0.0);
  const double ax = std::fabs(x), ay = std::fabs(y);
  const bool steep = ay > ax;
  const double t = steep ? ax / ay : ay / ax;  // in [0, 1]
  constexpr double kTanEighth = 0.41421356237309504880;
  double a = t > kTanEighth ? kPi / 4 + atan_small((t - 1) / (t + 1)) : atan_small(t);
  if (steep) a = kPi / 2 - a;
  if (std::signbit(x)) a = kPi - a;
  return std::signbit(y) ? -a : a;
}

double length(double x, double y) { return std::sqrt(x * x + y * y); }

}  // namespace carom::same
