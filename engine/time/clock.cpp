/*
 * Keeps the process-wide clock pointer and falls back to a monotonic real clock that counts from
 * its own construction.
 */
#include "engine/time/clock.h"

#include <chrono>

namespace engine {
namespace {
RealClock& DefaultClock() {
  static RealClock clock;
  return clock;
}
Clock* g_engine = nullptr;
}  // namespace

Clock& Clock::Engine() { return g_engine ? *g_engine : DefaultClock(); }
// Only the pointer is kept, so the clock must outlive its use here.
void Clock::SetEngine(Clock* clock) { g_engine = clock; }

static std::int64_t SteadyNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}
RealClock::RealClock() : origin_(SteadyNs()) {}
std::int64_t RealClock::NowNanoseconds() const { return SteadyNs() - origin_; }

}  // namespace engine
