#pragma once
// ReactOnBeat: a stage object that plays one animation state, from its start, on every n-th beat
// of the beat clock (beats 4, 8, 12, ... with the default of 4). A count of 0 in the scene means
// every beat.
#include <string>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class ReactOnBeat : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;  // own controller (taken at start if not wired)
  std::string animationName;
  int beatnumber = 4;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void BeatStuff();
  engine::Subscription beatHandler_;
};

}  // namespace Gloamreel
