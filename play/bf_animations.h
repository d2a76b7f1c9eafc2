#pragma once
// BfAnimations: the player character. Bops on every beat (the controller's idle follows the
// "ShouldMove" parameter, flipped each beat) and sings when one of its notes is hit or missed:
// the state "BF " + name restarts from its first frame and, 0.4 s after the last sing, the
// character returns to "Bf-Idle-static". A new sing within the 0.4 s postpones the return.
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace Gloamreel {

class BfAnimations : public engine::Component {
 public:
  static constexpr float kReturnToIdleSeconds = 0.4f;

  bool ShouldMove = true;
  engine::Ref<engine::Animator> bfAnimator;  // the object's own, taken when the component starts

  // "Sing Left" ... "Sing Right", optionally followed by " Miss".
  void BoyfriendPlayAnimation(const std::string& animationName);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeatStuff();
  engine::Routine BackToIdle();
  engine::Subscription beatHandler_;
};

// Restarts `state` from its first frame: play at 0, freeze, play again, normal speed.
void PlayFromFirstFrame(engine::Animator& animator, const std::string& state);

}  // namespace Gloamreel
