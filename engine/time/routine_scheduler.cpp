#include "engine/time/routine_scheduler.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/platform/log.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"

namespace engine {

using detail::WaitKind;

namespace {
// Waits are given in single precision: allow for its rounding (a microsecond).
constexpr double kSlack = 1e-6;
constexpr double kNever = std::numeric_limits<double>::infinity();
constexpr double kAtOnce = -std::numeric_limits<double>::infinity();
}  // namespace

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
  task->seq = nextSeq_++;
  task->stack.push_back(h);
  if (owner) ++owner->routineCount_;
  task->index = tasks_.size();
  tasks_.push_back(task);
  deadline_.push_back(kNever);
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
    MarkFinished(task);
  }
}

void RoutineScheduler::MarkFinished(RoutineTask& task) {
  if (task.finished) return;
  task.finished = true;
  if (task.owner) --task.owner->routineCount_;
  if (task.index < tasks_.size() && tasks_[task.index].get() == &task) deadline_[task.index] = kNever;
  needsCompact_ = true;
}

void RoutineScheduler::Arm(RoutineTask& task) {
  auto& w = task.wait();
  task.armedFrame = Time::frameCount();
  double& d = deadline_[task.index];
  switch (w.kind) {
    case WaitKind::Seconds: d = Time::time() + double(w.seconds); break;
    case WaitKind::Realtime:
      d = kNever;
      task.realDeadline = Time::realtimeSinceStartup() + double(w.seconds);
      realWaiters_.push_back(&task);
      break;
    case WaitKind::EndOfFrame:
      d = kNever;
      endWaiters_.push_back(&task);
      break;
    default: d = kAtOnce; break;  // next frame, condition, operation: looked at every pass
  }
}

void RoutineScheduler::RunDue(bool endOfFrame) {
  // Routines started or re-armed during this pass wait for the next one.
  dueIndex_.clear();
  if (endOfFrame) {
    std::vector<RoutineTask*> ending;
    ending.swap(endWaiters_);
    for (RoutineTask* t : ending)
      if (!t->finished) Advance(*t);
    Compact();
    return;
  }
  const double now = Time::time() + kSlack;
  const std::size_t n = tasks_.size();
  if (dueCapacity_ < n + 1) {
    dueCapacity_ = std::max<std::size_t>(n + 1, dueCapacity_ * 2);
    dueBuffer_.reset(new std::uint32_t[dueCapacity_]);
  }
  std::uint32_t count = 0;
  const double* dl = deadline_.data();
  std::uint32_t* out = dueBuffer_.get();
  for (std::size_t i = 0; i < n; ++i) {  // branch-free: most routines sleep
    out[count] = std::uint32_t(i);
    count += dl[i] <= now;
  }
  dueIndex_.assign(out, out + count);
  if (!realWaiters_.empty()) {
    const double realNow = Time::realtimeSinceStartup() + kSlack;
    std::vector<RoutineTask*> waiting;
    waiting.swap(realWaiters_);
    for (RoutineTask* t : waiting) {
      if (t->finished) continue;
      if (t->realDeadline <= realNow && t->armedFrame < Time::frameCount()) dueIndex_.push_back(std::uint32_t(t->index));
      else realWaiters_.push_back(t);
    }
  }
  for (std::uint32_t i : dueIndex_) {
    // Tasks are freed only by Compact, after this loop.
    RoutineTask* t = tasks_[i].get();
    if (t->finished) continue;
    // A routine never resumes in the frame its wait began (a wait of 0 s or NextFrame armed
    // during Update resumes next frame); only EndOfFrame comes back in the same frame.
    if (t->armedFrame >= Time::frameCount()) continue;
    if (deadline_[i] == kAtOnce) {
      auto& w = t->wait();
      bool ready = true;
      try {
        if (w.kind == WaitKind::Until) ready = !w.predicate || w.predicate();
        else if (w.kind == WaitKind::Async) ready = !w.operation || w.operation->isDone();
      } catch (const std::exception& e) {
        Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
        t->stopped = true;
      }
      if (!ready && !t->stopped) continue;
    }
    Advance(*t);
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
  MarkFinished(*task);
}

void RoutineScheduler::StopAll(Component* owner) {
  for (std::size_t i = 0; i < tasks_.size(); ++i) {
    auto t = tasks_[i];
    if (t->owner == owner && !t->finished) Stop(RoutineHandle(t));
  }
}

void RoutineScheduler::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  // Forget finished tasks in every list before freeing them.
  std::erase_if(realWaiters_, [](RoutineTask* t) { return t->finished; });
  std::erase_if(endWaiters_, [](RoutineTask* t) { return t->finished; });
  std::size_t w = 0;
  for (std::size_t r = 0; r < tasks_.size(); ++r) {
    if (tasks_[r]->finished && !tasks_[r]->running) continue;
    tasks_[r]->index = w;
    deadline_[w] = deadline_[r];
    tasks_[w++] = std::move(tasks_[r]);
  }
  tasks_.resize(w);
  deadline_.resize(w);
}

void RoutineScheduler::Clear() {
  for (auto& t : tasks_) {
    if (!t->finished && !t->running) {
      t->DestroyFrames();
      t->finished = true;
      if (t->owner) --t->owner->routineCount_;
    }
  }
  realWaiters_.clear();
  endWaiters_.clear();
  tasks_.clear();
  deadline_.clear();
}

}  // namespace engine
