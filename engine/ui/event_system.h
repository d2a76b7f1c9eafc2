#pragma once
// The event system: turns the mouse and touches into pointer calls on UI elements, and keeps
// the selected object.
//
// Once a frame (input stage) every pointer is ray-cast against the UI: the topmost raycast
// target under it (canvases by sorting order, then elements in drawing order backwards; only
// active, enabled graphics with raycastTarget, inside their masks, not under a CanvasGroup that
// blocks raycasts). Then:
//  - Enter/exit: when the object under a pointer changes, OnPointerExit goes to the objects it
//    left and OnPointerEnter to the ones it entered, from the target up to the first parent the
//    old and new targets share. A finger sliding from one rectangle onto another leaves the
//    first and enters the second; a lifted finger leaves what it was on.
//  - Down: OnPointerDown goes to the nearest "listening" object at or above the target (one
//    with a component that is not a plain UI part such as a graphic, rectangle, layout or
//    canvas); that object takes the press.
//  - Up/click: OnPointerUp goes to the object that took the press; OnPointerClick follows when
//    the pointer is released over that same object.
//  - Pressing (left button or finger) selects the nearest control (Selectable) above the
//    target, or clears the selection when there is none.
// The mouse is used when no finger is down. After a touch the mouse pointer rests until the
// mouse itself moves, so that the mouse position SDL makes from touches presses nothing.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/render/draw_context.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class EventSystem {
 public:
  static EventSystem& current();

  GameObject* currentSelectedGameObject() const { return selected_.Get(); }
  // Calls OnDeselect on the controls of the old selection and OnSelect on the new one's.
  void SetSelectedGameObject(GameObject* go);

  // Movement (window pixels) before a press turns into a drag.
  float dragThreshold = 10;

  // The topmost raycast target under a window point, as drawn last (nullptr over nothing).
  GameObject* RaycastTop(Vector2 windowPoint);
  // Every raycast target under the point, topmost first.
  std::vector<GameObject*> RaycastAll(Vector2 windowPoint);
  // Whether the pointer (the mouse by default, or a finger id) is over a UI element, so that
  // world clicks can be ignored there.
  bool IsPointerOverGameObject(int pointerId = PointerEventData::kMousePointerId) const;
  // A pointer's state this frame (nullptr when that pointer is not in use).
  const PointerEventData* pointer(int pointerId) const;

  // Once a frame, from the UI's input-stage system.
  void Process();
  // Forgets every pointer and the selection, without calls.
  void Reset();

  // The nearest object at or above `go` with a listening component (see above).
  static GameObject* NearestListener(GameObject* go);

 private:
  struct Target {
    Ref<GameObject> go;
    Rect canvasRect;
    bool clipped;
    Rect clip;
  };
  void BuildTargets();
  GameObject* Hit(Vector2 windowPoint);
  void ProcessMouse();
  void ProcessTouches();
  void EnterExit(PointerEventData& p, std::vector<Ref<GameObject>>& hovered, GameObject* newTarget);
  void Press(PointerEventData& p, GameObject* hit);
  void Release(PointerEventData& p, GameObject* hit, bool allowClick);
  void Drag(PointerEventData& p);
  void SelectOnPress(GameObject* hit);

  Ref<GameObject> selected_;
  bool selecting_ = false;
  std::vector<Target> targets_;
  CanvasMapping mapping_;

  // Mouse: one hover state and one press state per button.
  PointerEventData mouseHover_;
  std::vector<Ref<GameObject>> mouseHovered_;
  PointerEventData mouseButtons_[3];
  bool mouseLive_ = false;
  Vector2 lastMousePosition_;

  struct TouchPointer {
    PointerEventData data;
    std::vector<Ref<GameObject>> hovered;
    bool pressed = false;
  };
  std::map<int, TouchPointer> touches_;
  std::int64_t lastFrame_ = -1;
};

}  // namespace engine
