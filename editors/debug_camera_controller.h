#pragma once
// DebugCameraController: on the stage editor's camera, the camera test's glide. Transition
// glides the camera in a straight line to the opponent's or the player's camera marker, a
// `speed` fraction of the way per second (2 s at the default), ending exactly on the marker's x
// and y; the camera's z never stays above -10 (it looks at the stage from in front).
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class DebugCameraController : public engine::Component {
 public:
  float speed = 0.5f;
  engine::Ref<engine::GameObject> bfCam, enemyCam;
  engine::Vector3 start, destination;
  float fraction = 1;  // 1: no glide in progress

  void Transition(bool lookAtEnemy);

 protected:
  void Update() override;
};

}  // namespace Gloamreel
