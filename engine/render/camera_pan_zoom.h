#pragma once
// The editors' camera handling: the middle mouse button pans (the point grabbed stays under the
// cursor) and the wheel zooms (the orthographic size shrinks as the wheel turns forward).
// Neither starts over a UI element, so a wheel turned over a panel's list scrolls the list.
//
//   engine::CameraPan pan;                                    // a member of the editor
//   pan.Update(*camera, oldMousePos);                         // once a frame
//   engine::ZoomCamera(*camera, engine::WheelAxis(), scrollMult);
#include "engine/base/math.h"

namespace engine {

class Camera;

class CameraPan {
 public:
  // Once a frame. When the middle button goes down over the world, `grabbed` becomes the
  // mouse's world position; while it stays down the camera moves by `grabbed` minus the mouse's
  // world position now, which keeps the grabbed point under the cursor.
  void Update(Camera& camera, Vector3& grabbed);
  bool panning() const { return panning_; }

 private:
  bool panning_ = false;
};

// The wheel as an axis ("Mouse ScrollWheel"): 0.1 per notch turned this frame, forward
// positive; 0 while the mouse is over a UI element.
inline constexpr float kWheelAxisPerNotch = 0.1f;
float WheelAxis();

// The zoom's bounds: the orthographic size (half the view's height in world units) always
// stays positive.
inline constexpr float kMinOrthographicSize = 0.25f;
inline constexpr float kMaxOrthographicSize = 200.f;

// orthographicSize -= axis x scrollMult, kept within [minSize, maxSize]; returns the new size.
float ZoomCamera(Camera& camera, float axis, float scrollMult, float minSize = kMinOrthographicSize,
                 float maxSize = kMaxOrthographicSize);

}  // namespace engine
