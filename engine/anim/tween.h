#pragma once
// Tweens: move an object's x or y (world or local) to a value over a duration, linearly, or run
// a float from one value to another through a callback.
//
// - The start value is read when the tween is made; each Animate step (after the animators) it
//   advances by Time::deltaTime, the same frame when made before that step (Update, routines).
//   After `duration` seconds the value is exactly the target and onComplete runs once. A
//   duration of 0 or less finishes at the next step.
// - Many tweens may run at once, also on the same object and axis: each step they run in the
//   order they were made, so the newest one has the last word.
// - A tween ends silently (no onComplete) once its object is destroyed (Destroy asked for, or
//   its scene unloaded) or when cancelled.
// - An exception thrown by a callback is logged and ends that tween.
#include <cstdint>
#include <functional>

namespace engine {

class GameObject;
class Object;

struct TweenHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
};

class Tween {
 public:
  static TweenHandle MoveY(GameObject* object, float y, float duration, std::function<void()> onComplete = {});
  static TweenHandle MoveX(GameObject* object, float x, float duration, std::function<void()> onComplete = {});
  static TweenHandle MoveLocalY(GameObject* object, float y, float duration, std::function<void()> onComplete = {});
  static TweenHandle MoveLocalX(GameObject* object, float x, float duration, std::function<void()> onComplete = {});
  // Calls onUpdate with the current value each step (the last call with exactly `to`). With an
  // owner (a GameObject or a Component) it ends with the owner; with none it runs to the end.
  static TweenHandle Value(Object* owner, float from, float to, float duration, std::function<void(float)> onUpdate,
                           std::function<void()> onComplete = {});

  static bool IsRunning(TweenHandle handle);
  static void Cancel(TweenHandle handle);
  // Every tween moving this object or owned by it.
  static void CancelAll(GameObject* object);
  static void CancelAll();
  // Tweens still running.
  static int count();

  // The Animate step (Animation::Init registers it).
  static void AdvanceAll(float deltaTime);
};

}  // namespace engine
