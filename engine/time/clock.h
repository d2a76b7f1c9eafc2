#pragma once
// The engine clock. Playing, it is the machine's monotonic clock; in headless runs and tests
// it is a manual clock that the frame function steps by a fixed amount, so every timing rule
// can be checked to the millisecond. Nothing in the game reads the system clock directly.
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowNanoseconds() const = 0;
  double NowSeconds() const { return NowNanoseconds() * 1e-9; }

  // The clock everything runs on; never null.
  static Clock& Engine();
  static void SetEngine(Clock* clock);  // nullptr restores the real clock
};

class RealClock : public Clock {
 public:
  RealClock();
  std::int64_t NowNanoseconds() const override;

 private:
  std::int64_t origin_;
};

class ManualClock : public Clock {
 public:
  std::int64_t NowNanoseconds() const override { return now_; }
  void AdvanceNanoseconds(std::int64_t ns) { now_ += ns; }
  void AdvanceSeconds(double s) { now_ += static_cast<std::int64_t>(s * 1e9 + 0.5); }

 private:
  std::int64_t now_ = 0;
};

}  // namespace engine
