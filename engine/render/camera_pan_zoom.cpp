/*
 * Turns middle-button drags and wheel turns into camera movement and size. Both ask the event
 * system whether the mouse is over UI before they start, and a pan already under way no longer
 * asks.
 */
#include "engine/render/camera_pan_zoom.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"

namespace engine {
namespace {

constexpr int kMiddle = 2;

bool OverUI() { return EventSystem::current().RaycastTop(Input::mousePosition()) != nullptr; }

Vector3 MouseInWorld(const Camera& camera) {
  const Vector2 m = Input::mousePosition();
  return camera.ScreenToWorldPoint({m.x, m.y, 0});
}

}  // namespace

void CameraPan::Update(Camera& camera, Vector3& grabbed) {
  if (Input::GetMouseButtonDown(kMiddle) && !OverUI()) {
    grabbed = MouseInWorld(camera);
    panning_ = true;
  }
  // Runs after the press check, so a button no longer held always ends the pan.
  if (!Input::GetMouseButton(kMiddle)) {
    panning_ = false;
    return;
  }
  // The button may be held from a press over UI, which must not move the camera.
  if (!panning_) return;
  const Vector3 now = MouseInWorld(camera);
  Transform& t = camera.transform();
  const Vector3 p = t.position();
  // Grabbed at x 2 with the mouse now at 1.5, the camera moves by 0.5 and the mouse is at 2 again.
  t.SetPosition({p.x + grabbed.x - now.x, p.y + grabbed.y - now.y, p.z});
}

float WheelAxis() {
  const float notches = Input::mouseScrollDelta().y;
  if (notches == 0 || OverUI()) return 0;
  return notches * kWheelAxisPerNotch;
}

float ZoomCamera(Camera& camera, float axis, float scrollMult, float minSize, float maxSize) {
  float size = camera.orthographicSize - axis * scrollMult;
  // clamp would let a NaN through, so a result that is not finite falls back to the old size, then
  // to minSize.
  if (!std::isfinite(size)) size = camera.orthographicSize;
  if (!std::isfinite(size)) size = minSize;
  camera.orthographicSize = std::clamp(size, minSize, maxSize);
  return camera.orthographicSize;
}

}  // namespace engine
