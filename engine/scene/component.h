#pragma once
// Component: a piece of behaviour attached to a GameObject.
//
// The engine drives the lifecycle; subclasses override the protected hooks and never call a
// base version. Order for one component:
//   Awake      once, when its object is first active in the hierarchy (after the whole
//              template or scene it belongs to has been built)
//   OnEnable   each time it becomes active and enabled (right after Awake the first time)
//   Start      once, before its first Update (in the frame's start step)
//   Update     every frame while active and enabled, in creation order
//   LateUpdate every frame after animators advance (cameras follow here)
//   OnDisable  each time it stops being active and enabled (also before OnDestroy)
//   OnDestroy  when it is removed at the end of the frame (only if Awake ran)
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider2D;
struct PointerEventData;

class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  const std::string& name() const override;
  void SetName(std::string n) override;  // renames the object
  Transform& transform() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled, and awake.
  bool isActiveAndEnabled() const { return live_; }

  template <class T> T* GetComponent() const;

  // Starts a routine owned by this component. It runs at once up to its first wait.
  // Starting one on an inactive object logs an error and does nothing.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults tell the engine the hook is unused, so it stops calling it.
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // Pointer calls (mouse and touch) for components on objects with a UI rect.
  virtual void OnPointerEnter(PointerEventData&) {}
  virtual void OnPointerExit(PointerEventData&) {}
  virtual void OnPointerDown(PointerEventData&) {}
  virtual void OnPointerUp(PointerEventData&) {}
  virtual void OnPointerClick(PointerEventData&) {}
  // Mouse calls for components on objects with a 2D hit area (a Collider2D), seen through the
  // main camera (engine/physics/world_pointer.h): the left button went down over the area, is
  // held after that (once a frame, wherever the pointer is), went up.
  virtual void OnMouseDown() {}
  virtual void OnMouseDrag() {}
  virtual void OnMouseUp() {}
  // 2D trigger contacts, from the fixed step.
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerStay2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  // A named call, as animation events and SendMessage make it. Return true when handled.
  virtual bool OnMessage(std::string_view name) { return false; }

 private:
  friend class World;
  friend class GameObject;
  friend struct ComponentCalls;
  GameObject* gameObject_ = nullptr;
  std::uint32_t order_ = 0;      // place in the engine's component list (creation order)
  int routineCount_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;            // OnEnable has been called and OnDisable has not
  bool startQueued_ = false;
  friend class RoutineScheduler;
};

// Lets the engine's own layers (UI events, triggers, animators) make the protected calls.
// Each call is guarded: an exception is logged and ends only that call.
struct ComponentCalls {
  static void PointerEnter(Component& c, PointerEventData& e);
  static void PointerExit(Component& c, PointerEventData& e);
  static void PointerDown(Component& c, PointerEventData& e);
  static void PointerUp(Component& c, PointerEventData& e);
  static void PointerClick(Component& c, PointerEventData& e);
  static void MouseDown(Component& c);
  static void MouseDrag(Component& c);
  static void MouseUp(Component& c);
  static void TriggerEnter(Component& c, Collider2D& other);
  static void TriggerStay(Component& c, Collider2D& other);
  static void TriggerExit(Component& c, Collider2D& other);
  static bool Message(Component& c, std::string_view name);
  static bool IsLive(const Component& c) { return c.live_; }
  // `call` on each component `go` has now that is still there and live when its turn comes (an
  // earlier call may remove or switch off the others).
  static void EachLive(GameObject& go, const std::function<void(Component&)>& call);
};

}  // namespace engine
