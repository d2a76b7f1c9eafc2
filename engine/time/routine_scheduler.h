#pragma once
// Keeps every running routine and resumes those whose wait is over. Called twice a frame by
// the frame function: after Update (timed waits, next frame, conditions, async operations)
// and after drawing (end-of-frame waits).
//
// The per-frame check of thousands of sleeping routines reads one array of deadlines (next
// frame, conditions and operations are "due at once" there; the rest wait in small lists).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

struct RoutineTask {
  Component* owner = nullptr;
  std::vector<detail::RoutineHandleRaw> stack;  // outermost first; the back one is suspended
  std::uint64_t seq = 0;      // start order
  std::size_t index = 0;      // place in the scheduler's lists
  double realDeadline = 0;    // for real-time waits
  std::int64_t armedFrame = 0;  // the frame in which the current wait began
  bool running = false;       // a step is executing right now
  bool stopped = false;       // asked to stop while running: destroyed once the step returns
  bool finished = false;
  ~RoutineTask();
  detail::WaitState& wait() { return stack.back().promise().wait; }
  void DestroyFrames();
};

class RoutineScheduler {
 public:
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(Component* owner);
  // endOfFrame=false: the after-Update pass; true: the end-of-frame pass.
  void RunDue(bool endOfFrame);
  void Clear();
  std::size_t count() const { return tasks_.size(); }

 private:
  // Resumes the innermost frame and follows nested routines until the task waits again.
  void Advance(RoutineTask& task);
  void Arm(RoutineTask& task);
  void MarkFinished(RoutineTask& task);
  void Compact();

  std::vector<std::shared_ptr<RoutineTask>> tasks_;  // owns every task, in start order
  std::vector<double> deadline_;                      // game time each task resumes at (parallel)
  std::vector<RoutineTask*> realWaiters_;             // real-time waits
  std::vector<RoutineTask*> endWaiters_;              // end of frame
  std::vector<std::uint32_t> dueIndex_;               // scratch
  std::unique_ptr<std::uint32_t[]> dueBuffer_;        // scratch for the branch-free scan
  std::size_t dueCapacity_ = 0;
  std::uint64_t nextSeq_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
