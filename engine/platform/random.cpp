/*
 * Draws every number from one shared generator, seeded from the system's random device on first
 * use and restarted by InitState.
 */
#include "engine/platform/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937& Gen() {
  static std::mt19937 g(std::random_device{}());
  return g;
}
}  // namespace

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence hi - 1.
  return std::uniform_int_distribution<int>(lo, hi - 1)(Gen());
}
float Random::Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(Gen());
}
void Random::InitState(std::uint32_t seed) { Gen().seed(seed); }

}  // namespace engine
