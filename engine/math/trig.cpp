#include <cmath>

#include "engine/math/math.h"

// Trigonometry the game's outcome depends on, in plain double arithmetic: the C libraries of
// the desktop and of the web build give different last bits for sinf, atan2f and the rest, and
// a seeded level then plays out differently. Additions, multiplications, divisions and square
// roots round the same everywhere (no fused multiply-add: x86-64 without -mfma and WebAssembly
// have none), so these give the same bits on both. Each works in double and rounds once to
// float, so it is almost always the correctly rounded result, as the desktop's library is.

namespace eng::math {

namespace {

constexpr double kHalfPi = 1.57079632679489661923;
// pi / 2 in two parts, the first with 33 bits, so that k * kHalfPi1 is exact for any k a float
// argument gives short of 2^20; the second is the rest.
constexpr double kHalfPi1 = 1.57079632673412561417e+00;
constexpr double kHalfPi2 = 6.07710050650619224932e-11;

// Taylor series on [-pi/4, pi/4]: the terms left out are below 1e-17.
double SinPoly(double x) {
  const double z = x * x;
  return x * (1 + z * (-1.0 / 6 +
                       z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 +
                                                                z * (-1.0 / 39916800 +
                                                                     z * (1.0 / 6227020800.0 +
                                                                          z * (-1.0 / 1307674368000.0))))))));
}
double CosPoly(double x) {
  const double z = x * x;
  return 1 + z * (-0.5 + z * (1.0 / 24 +
                              z * (-1.0 / 720 +
                                   z * (1.0 / 40320 +
                                        z * (-1.0 / 3628800 +
                                             z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0 +
                                                                         z * (1.0 / 20922789888000.0))))))));
}

// x = k * pi/2 + r with |r| <= pi/4 (a little more for huge x, where float inputs are sparse).
double Reduce(double x, int* quadrant) {
  const double k = std::nearbyint(x * (1 / kHalfPi));
  *quadrant = static_cast<int>(static_cast<long long>(k) & 3);
  return (x - k * kHalfPi1) - k * kHalfPi2;
}

double SinD(double x) {
  int q = 0;
  const double r = Reduce(x, &q);
  switch (q) {
    case 0:
      return SinPoly(r);
    case 1:
      return CosPoly(r);
    case 2:
      return -SinPoly(r);
    default:
      return -CosPoly(r);
  }
}
double CosD(double x) {
  int q = 0;
  const double r = Reduce(x, &q);
  switch (q) {
    case 0:
      return CosPoly(r);
    case 1:
      return -SinPoly(r);
    case 2:
      return -CosPoly(r);
    default:
      return SinPoly(r);
  }
}

// atan on [0, 1]: halved twice (atan t = 2 atan(t / (1 + sqrt(1 + t^2)))) to |t| <= tan(pi/16),
// where the series needs 14 terms for 1e-17.
double AtanUnit(double t) {
  t = t / (1 + std::sqrt(1 + t * t));
  t = t / (1 + std::sqrt(1 + t * t));
  const double z = t * t;
  double sum = 0;
  for (int n = 27; n >= 1; n -= 2) sum = 1.0 / n - z * sum;  // 1 - z/3 + z^2/5 - ...
  return 4 * t * sum;
}
double AtanD(double x) {
  const double a = std::fabs(x);
  const double r = a <= 1 ? AtanUnit(a) : kHalfPi - AtanUnit(1 / a);
  return std::signbit(x) ? -r : r;
}

}  // namespace

float Sin(float x) {
  if (!std::isfinite(x)) return std::nanf("");
  return static_cast<float>(SinD(x));
}
float Cos(float x) {
  if (!std::isfinite(x)) return std::nanf("");
  return static_cast<float>(CosD(x));
}
float Tan(float x) {
  if (!std::isfinite(x)) return std::nanf("");
  return static_cast<float>(SinD(x) / CosD(x));
}
float Atan(float x) {
  if (std::isnan(x)) return x;
  if (std::isinf(x)) return static_cast<float>(x > 0 ? kHalfPi : -kHalfPi);
  return static_cast<float>(AtanD(x));
}
float Atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return std::nanf("");
  const double dy = y, dx = x;
  if (dx == 0 && dy == 0)
    return static_cast<float>(std::signbit(dx) ? (std::signbit(dy) ? -2 * kHalfPi : 2 * kHalfPi) : dy);
  if (std::isinf(dx) || std::isinf(dy)) return std::atan2(y, x);  // exact multiples of pi/4
  double r;
  if (std::fabs(dx) >= std::fabs(dy)) {
    r = AtanD(dy / dx);
    if (dx < 0) r += dy < 0 || (dy == 0 && std::signbit(dy)) ? -2 * kHalfPi : 2 * kHalfPi;
  } else {
    r = (dy > 0 ? kHalfPi : -kHalfPi) - AtanD(dx / dy);
  }
  return static_cast<float>(r);
}
float Asin(float x) {
  if (std::isnan(x) || x > 1 || x < -1) return std::nanf("");
  const double d = x;
  return static_cast<float>(AtanD(d / std::sqrt((1 - d) * (1 + d))));  // exact square: float in double
}
float Acos(float x) {
  if (std::isnan(x) || x > 1 || x < -1) return std::nanf("");
  const double d = x;
  if (d == -1) return static_cast<float>(2 * kHalfPi);
  // 2 atan(sqrt((1 - x) / (1 + x))): no loss of accuracy near x = 1.
  return static_cast<float>(2 * AtanUnit(std::sqrt((1 - d) / (1 + d))));
}

}  // namespace eng::math
