#pragma once
// Keeps every running routine and resumes those whose wait is over. Called twice a frame by
// the frame function: after Update (timed waits, next frame, conditions, async operations)
// and after drawing (end-of-frame waits).
#include <memory>
#include <vector>

#include "engine/time/routine.h"

namespace engine {

struct RoutineTask {
  Component* owner = nullptr;
  std::vector<detail::RoutineHandleRaw> stack;  // outermost first; the back one is suspended
  double deadline = 0;       // for timed waits, on the clock the wait uses
  bool running = false;      // a step is executing right now
  bool stopped = false;      // asked to stop while running: destroyed once the step returns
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
  bool Due(RoutineTask& task, bool endOfFrame);
  void Compact();

  std::vector<std::shared_ptr<RoutineTask>> tasks_;
  bool needsCompact_ = false;
};

}  // namespace engine
