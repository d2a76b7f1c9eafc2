#pragma once
// Uniform random numbers for the game (miss sounds, menu picks). Seedable so tests repeat.
#include <cstdint>

namespace engine {

class Random {
 public:
  // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  static void InitState(std::uint32_t seed);
};

}  // namespace engine
