/*
 * Adds up running spans on the engine clock in nanoseconds; a span still open is included in each
 * reading without being closed.
 */
#include "engine/time/stopwatch.h"

namespace engine {

void Stopwatch::Start() {
  if (running_) return;
  running_ = true;
  startedAt_ = Clock::Engine().NowNanoseconds();
}
void Stopwatch::Stop() {
  if (!running_) return;
  accumulated_ += Clock::Engine().NowNanoseconds() - startedAt_;
  running_ = false;
}
void Stopwatch::Reset() { running_ = false; accumulated_ = 0; }
void Stopwatch::Restart() { Reset(); Start(); }
std::int64_t Stopwatch::ElapsedNanoseconds() const {
  return accumulated_ + (running_ ? Clock::Engine().NowNanoseconds() - startedAt_ : 0);
}
// The division drops the fraction: 1,999,999 ns reads as 1.
std::int64_t Stopwatch::ElapsedMilliseconds() const { return ElapsedNanoseconds() / 1000000; }

}  // namespace engine
