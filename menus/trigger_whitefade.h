#pragma once
// TriggerWhitefade: the title's intro. When it starts it picks one line of the intro text at
// random and shows its two pieces; a second later it plays the intro animation, whose event
// "triggerAnimation" fires the white flash that reveals the title.
// The intro text's form is in core/intro_text.h.
#include <string>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class TriggerWhitefade : public engine::Component {
 public:
  engine::Ref<engine::Animator> whiteFade;  // trigger "Start"
  engine::Ref<engine::Text> topText, BottomText;
  engine::Ref<engine::Animator> animator;  // plays state "Intro"
  std::string introText;

  // Fires "Start" on the white fade (called by the intro animation's event).
  void triggerAnimation();

 protected:
  void Start() override;
  bool OnMessage(std::string_view name) override;

 private:
  engine::Routine PlayIntro();
};

}  // namespace Gloamreel
