#pragma once
// Timed routines: C++20 coroutines that a component starts and the engine resumes.
//
//   Routine Blink() {
//     co_await WaitForSeconds{0.4f};   // game time (scaled)
//     co_await NextFrame{};            // resumes next frame, after Update
//                                      // (no wait ever resumes in the frame it began,
//                                      // except EndOfFrame)
//     co_await EndOfFrame{};           // resumes after drawing this frame
//     co_await WaitUntil{[&] { return ready; }};
//     co_await OtherRoutine();         // runs a nested routine to its end
//   }
//
// A routine belongs to the component that started it: it ends when the component's object is
// destroyed or switched off, when its scene is unloaded, or when it is stopped by handle.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/scene/object_pool.h"

namespace engine {

struct WaitForSeconds { float seconds; };
struct WaitForSecondsRealtime { float seconds; };
struct NextFrame {};
struct EndOfFrame {};
struct WaitUntil { std::function<bool()> predicate; };

// Something that completes on a later frame (an asset load, a web request...). A routine can
// co_await a std::shared_ptr to one; it resumes on the first frame on which isDone() is true.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
};

class Routine;

namespace detail {

enum class WaitKind : std::uint8_t { None, Seconds, Realtime, NextFrame, EndOfFrame, Until, Async, Child };

struct RoutinePromise;
using RoutineHandleRaw = std::coroutine_handle<RoutinePromise>;

struct WaitState {
  WaitKind kind = WaitKind::None;
  double seconds = 0;
  std::function<bool()> predicate;
  std::shared_ptr<AsyncOperation> operation;
  RoutineHandleRaw child;
};

struct RoutinePromise {
  WaitState wait;
  std::exception_ptr error;

  // Routine frames come from the same size-class slabs as scene objects: thousands of
  // sleeping routines then lie close together when they resume.
  static void* operator new(std::size_t size) { return PoolAllocate(size); }
  static void operator delete(void* p, std::size_t size) noexcept { PoolFree(p, size); }

  Routine get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }

  struct Suspend {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };
  // Each wait sets only what it uses; what an earlier wait left behind is dropped lazily.
  void Drop() {
    if (wait.predicate) wait.predicate = nullptr;
    if (wait.operation) wait.operation.reset();
  }
  Suspend await_transform(WaitForSeconds w) { Drop(); wait.kind = WaitKind::Seconds; wait.seconds = w.seconds; return {}; }
  Suspend await_transform(WaitForSecondsRealtime w) { Drop(); wait.kind = WaitKind::Realtime; wait.seconds = w.seconds; return {}; }
  Suspend await_transform(NextFrame) { Drop(); wait.kind = WaitKind::NextFrame; return {}; }
  Suspend await_transform(EndOfFrame) { Drop(); wait.kind = WaitKind::EndOfFrame; return {}; }
  Suspend await_transform(WaitUntil w) { Drop(); wait.kind = WaitKind::Until; wait.predicate = std::move(w.predicate); return {}; }
  template <class Op>
  Suspend await_transform(std::shared_ptr<Op> op) {
    Drop(); wait.kind = WaitKind::Async; wait.operation = std::move(op); return {};
  }
  Suspend await_transform(Routine&& child);
};

}  // namespace detail

// The return type of every routine. Owning until it is handed to StartRoutine (or awaited).
class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  Routine() = default;
  explicit Routine(detail::RoutineHandleRaw h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) { Reset(); handle_ = std::exchange(o.handle_, {}); }
    return *this;
  }
  ~Routine() { Reset(); }
  detail::RoutineHandleRaw Release() { return std::exchange(handle_, {}); }
  bool valid() const { return bool(handle_); }

 private:
  void Reset() { if (handle_) handle_.destroy(); handle_ = {}; }
  detail::RoutineHandleRaw handle_;
};

inline Routine detail::RoutinePromise::get_return_object() {
  return Routine(RoutineHandleRaw::from_promise(*this));
}
inline detail::RoutinePromise::Suspend detail::RoutinePromise::await_transform(Routine&& child) {
  Drop(); wait.kind = WaitKind::Child; wait.child = child.Release(); return {};
}

class Component;
struct RoutineTask;

// Handle to a started routine; stopping an ended routine does nothing.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
  // True while the routine has not ended.
  bool running() const;
  std::weak_ptr<RoutineTask> task() const { return task_; }
  bool operator==(const RoutineHandle& o) const { return !task_.owner_before(o.task_) && !o.task_.owner_before(task_); }

 private:
  std::weak_ptr<RoutineTask> task_;
};

}  // namespace engine
