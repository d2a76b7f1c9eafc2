#pragma once
// What a pointer call (OnPointerEnter/Exit/Down/Up/Click) is told about the pointer.
//
// The mouse is pointer -1 (its three buttons share the pointer; `button` says which one went
// down or up); each finger is a pointer of its own whose id is the finger id. Positions are in
// window pixels with the origin at the bottom-left corner, as Input gives them.
#include <cstdint>

#include "engine/scene/game_object.h"
#include "engine/base/math.h"
#include "engine/scene/ref.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };

struct PointerEventData {
  static constexpr int kMousePointerId = -1;

  int pointerId = kMousePointerId;
  bool isTouch = false;
  PointerButton button = PointerButton::Left;

  Vector2 position;       // now (window pixels)
  // When the input behind this event happened, engine clock ns (a press between two frames
  // keeps its own time: lane buttons judge by it).
  std::int64_t timestamp = 0;
  Vector2 delta;          // since the last frame
  Vector2 pressPosition;  // where the button or finger went down

  // The topmost raycast target under the pointer now (null over nothing).
  Ref<GameObject> pointerCurrentRaycast;
  // The object the pointer is inside (the raycast target it last entered).
  Ref<GameObject> pointerEnter;
  // The object that took the press (nearest listener above the pressed target), and the
  // raycast target that was actually pressed.
  Ref<GameObject> pointerPress;
  Ref<GameObject> rawPointerPress;
  // The object being dragged (a slider), if any.
  Ref<GameObject> pointerDrag;

  // Cleared when the pointer moves off the pressed object's listener before release.
  bool eligibleForClick = false;
  bool dragging = false;
  int clickCount = 0;
  double clickTime = 0;  // unscaled seconds of the last click
  // A handler may mark the event as taken; controls that see it used ignore it.
  bool used = false;
  void Use() { used = true; }

  bool IsLeft() const { return button == PointerButton::Left; }
};

}  // namespace engine
