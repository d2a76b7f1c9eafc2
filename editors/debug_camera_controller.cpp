/*
 * Glides the camera from where it stands to a chosen marker, with Update advancing the fraction
 * that Transition resets to 0.
 */
#include "editors/debug_camera_controller.h"

#include <algorithm>

#include "engine/time/time.h"

namespace Gloamreel {

// A call during a glide starts the new one from the current position; a missing marker leaves the
// running glide alone.
void DebugCameraController::Transition(bool lookAtEnemy) {
  const engine::GameObject* target = (lookAtEnemy ? enemyCam : bfCam).Get();
  if (!target) return;
  start = transform().position();
  destination = target->transform().position();
  fraction = 0;
}

void DebugCameraController::Update() {
  if (fraction < 1) {
    // At speed 0.5, a 0.1 s frame adds 0.05, so the glide takes 20 such frames.
    fraction += engine::Time::deltaTime() * speed;
    const float f = std::clamp(fraction, 0.f, 1.f);
    // The last step lands on the target itself (start + (target - start) can miss it by a bit).
    transform().SetPosition(f >= 1 ? destination
                                   : engine::Vector3{start.x + (destination.x - start.x) * f,
                                                     start.y + (destination.y - start.y) * f,
                                                     start.z + (destination.z - start.z) * f});
  }
  // Applied after the move, and also when no glide is running.
  engine::Vector3 p = transform().position();
  if (p.z > -10) {
    p.z = -10;
    transform().SetPosition(p);
  }
}

}  // namespace Gloamreel
