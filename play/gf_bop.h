#pragma once
// GfBop: the girlfriend character sways left and right on alternate beats (the boolean
// parameter "IsLeft" of her controller flips each beat). Her "Gf-Cry" state is played when the
// player lets a note pass.
#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class GfBop : public engine::Component {
 public:
  bool isLeft = false;
  engine::Ref<engine::Animator> gfAnimator;  // own controller (taken at start if not wired)

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeatStuff();
  engine::Subscription beatHandler_;
};

}  // namespace Gloamreel
