#pragma once
// A stopwatch on the engine clock counting whole milliseconds, like the song stopwatch that
// times every note.
#include <cstdint>

#include "engine/time/clock.h"

namespace engine {

class Stopwatch {
 public:
  void Start();        // starts or resumes; does nothing when running
  void Stop();         // pauses, keeping the elapsed time
  void Reset();        // stops and sets the elapsed time to 0
  void Restart();      // Reset then Start
  bool IsRunning() const { return running_; }
  std::int64_t ElapsedMilliseconds() const;
  std::int64_t ElapsedNanoseconds() const;
  static Stopwatch StartNew() { Stopwatch s; s.Start(); return s; }

 private:
  bool running_ = false;
  std::int64_t startedAt_ = 0;
  std::int64_t accumulated_ = 0;
};

}  // namespace engine
