#include "engine/time/routine_scheduler.h"

#include <algorithm>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

using detail::WaitKind;

bool RoutineHandle::running() const {
  auto t = task_.lock();
  return t && !t->finished;
}

void RoutineTask::DestroyFrames() {
  // Innermost first: a nested routine's frame goes before the one awaiting it.
  while (!stack.empty()) {
    auto h = stack.back();
    stack.pop_back();
    if (h) h.destroy();
  }
}

RoutineTask::~RoutineTask() { DestroyFrames(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  auto h = routine.Release();
  if (!h) return {};
  auto task = std::make_shared<RoutineTask>();
  task->owner = owner;
  task->stack.push_back(h);
  if (owner) ++owner->routineCount_;
  tasks_.push_back(task);
  Advance(*task);
  return RoutineHandle(task);
}

void RoutineScheduler::Advance(RoutineTask& task) {
  task.running = true;
  while (!task.stack.empty() && !task.stopped) {
    auto h = task.stack.back();
    h.resume();
    auto& promise = h.promise();
    if (promise.error) {
      std::string what = "unknown exception";
      try {
        std::rethrow_exception(promise.error);
      } catch (const std::exception& e) {
        what = e.what();
      } catch (...) {
      }
      std::string who = task.owner ? task.owner->gameObject().name() : std::string("?");
      Log::Error("Exception in a routine on \"" + who + "\": " + what);
      task.stopped = true;
      break;
    }
    if (h.done()) {
      task.stack.pop_back();
      h.destroy();
      continue;  // the awaiting routine goes on at once
    }
    if (promise.wait.kind == WaitKind::Child) {
      auto child = promise.wait.child;
      promise.wait.child = {};
      promise.wait.kind = WaitKind::None;
      if (child) task.stack.push_back(child);
      continue;  // a nested routine runs at once up to its first wait
    }
    Arm(task);
    break;
  }
  task.running = false;
  if (task.stopped || task.stack.empty()) {
    task.DestroyFrames();
    if (!task.finished) {
      task.finished = true;
      if (task.owner) --task.owner->routineCount_;
    }
    needsCompact_ = true;
  }
}

void RoutineScheduler::Arm(RoutineTask& task) {
  auto& w = task.wait();
  if (w.kind == WaitKind::Seconds) task.deadline = Time::time() + double(w.seconds);
  else if (w.kind == WaitKind::Realtime) task.deadline = Time::realtimeSinceStartup() + double(w.seconds);
}

bool RoutineScheduler::Due(RoutineTask& task, bool endOfFrame) {
  if (task.finished || task.stack.empty()) return false;
  auto& w = task.wait();
  // Waits are given in single precision: allow for its rounding (a microsecond).
  constexpr double kSlack = 1e-6;
  if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
  switch (w.kind) {
    case WaitKind::Seconds: return Time::time() + kSlack >= task.deadline;
    case WaitKind::Realtime: return Time::realtimeSinceStartup() + kSlack >= task.deadline;
    case WaitKind::NextFrame: return true;
    case WaitKind::Until: return !w.predicate || w.predicate();
    case WaitKind::Async: return !w.operation || w.operation->isDone();
    default: return false;
  }
}

void RoutineScheduler::RunDue(bool endOfFrame) {
  // Routines started during this pass ran their first step already: leave them for next time.
  const std::size_t n = tasks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto task = tasks_[i];  // keeps it alive if the step stops it
    if (task->finished) continue;
    bool due = false;
    try {
      due = Due(*task, endOfFrame);
    } catch (const std::exception& e) {
      Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
      task->stopped = true;
      due = true;
    }
    if (due) Advance(*task);
  }
  Compact();
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto task = handle.task().lock();
  if (!task || task->finished) return;
  if (task->running) {
    task->stopped = true;  // the step in progress ends it when it suspends
    return;
  }
  task->DestroyFrames();
  task->finished = true;
  if (task->owner) --task->owner->routineCount_;
  needsCompact_ = true;
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& t : tasks_)
    if (t->owner == owner && !t->finished) Stop(RoutineHandle(t));
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  std::erase_if(tasks_, [](const std::shared_ptr<RoutineTask>& t) { return t->finished; });
}

void RoutineScheduler::Clear() {
  for (auto& t : tasks_) {
    if (!t->finished && !t->running) {
      t->DestroyFrames();
      t->finished = true;
      if (t->owner) --t->owner->routineCount_;
    }
  }
  tasks_.clear();
}

}  // namespace engine
