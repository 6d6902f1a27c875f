#pragma once
// "Rounded" in the game's rules: to the nearest integer, exact halves to the even neighbour
// (2.5 -> 2, 3.5 -> 4, -2.5 -> -2). Out-of-range values saturate and NaN gives 0, so a bad
// authored number can't wrap around.

#include <cmath>
#include <limits>

namespace vorn {

inline int RoundToInt(double v) {
  if (std::isnan(v)) return 0;
  const double r = std::nearbyint(v);  // default rounding mode: to nearest, ties to even
  if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(r);
}

}  // namespace vorn
