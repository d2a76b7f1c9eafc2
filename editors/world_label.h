#pragma once
// WorldLabel: a UI text that stands over a scene object (an editor's marker names what it
// marks), following it as the camera pans and zooms. The label's rectangle must be anchored at
// the canvas's lower-left corner; its pivot is put on the object's position plus `offset`
// (world units), seen through the main camera.
#include "engine/base/math.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class WorldLabel : public engine::Component {
 public:
  engine::Ref<engine::GameObject> target;
  engine::Vector2 offset;

 protected:
  void LateUpdate() override;
};

}  // namespace Gloamreel
