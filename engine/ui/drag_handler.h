#pragma once
// Drags and scroll wheels, for the engine's own controls (a slider's handle, a dropdown's list).
// Game components get the plain pointer calls of Component instead.
#include "engine/base/math.h"
#include "engine/ui/pointer_event.h"

namespace engine {

class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnBeginDrag(PointerEventData&) {}
  virtual void OnDrag(PointerEventData&) = 0;
  virtual void OnEndDrag(PointerEventData&) {}
  // False: the drag starts with the first movement (a slider follows the pointer at once).
  virtual bool useDragThreshold() const { return true; }
};

class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  // `delta` is the wheel's movement this frame (y > 0: away from the user).
  virtual void OnScroll(PointerEventData&, Vector2 delta) = 0;
};

}  // namespace engine
