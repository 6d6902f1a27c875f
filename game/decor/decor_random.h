#pragma once
// Scenery draws its random numbers from its own small generator (a fixed seed, set again by
// the statics reset), so adding or moving a decoration never changes the rolls of the game.

#include <cstdint>

namespace vorn {

class DecorRandom {
 public:
  // Uniform in [min, max).
  static float Range(float min, float max);
  // Uniform whole number in [min, max] (both included).
  static int RangeInclusive(int min, int max);
  static void Reset(std::uint64_t seed = 1);

 private:
  static std::uint32_t Next();
  static inline std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

}  // namespace vorn
