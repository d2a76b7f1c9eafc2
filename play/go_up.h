#pragma once
// GoUp: waits for the countdown, then carries its object steadily upwards (the lane-array
// player's note row). Each frame after "go" it asks for a tween of +10 units over half a step,
// so the object climbs at 20 units per step for as long as it lives.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class Countdown;

class GoUp : public engine::Component {
 public:
  // Found by name ("3-2-1-Go") when the component starts.
  engine::Ref<Countdown> countdown;

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Gloamreel
