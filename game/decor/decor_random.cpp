#include "game/decor/decor_random.h"

namespace vorn {

void DecorRandom::Reset(std::uint64_t seed) {
  state_ = seed * 0x9E3779B97F4A7C15ull + 1;
}

// A 64-bit linear congruential step with the high bits folded down (PCG's XSH-RR output):
// plain integer arithmetic, the same on every platform.
std::uint32_t DecorRandom::Next() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ull + 1442695040888963407ull;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

float DecorRandom::Range(float min, float max) {
  const float u = static_cast<float>(Next() >> 8) / static_cast<float>(1u << 24);  // [0, 1)
  return min + (max - min) * u;
}

int DecorRandom::RangeInclusive(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(max - min) + 1u;
  return min + static_cast<int>(Next() % span);
}

}  // namespace vorn
