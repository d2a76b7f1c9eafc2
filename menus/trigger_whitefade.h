#pragma once
// TriggerWhitefade: the title's intro. When it starts it picks one line of the intro text at
// random and shows its two pieces; a second later it plays the intro animation, whose event
// "triggerAnimation" fires the white flash that reveals the title.
//
// Intro text: lines separated by line feeds; each line is "top text-bottom text" (the piece
// before the first "-" on top, the piece between the first and the second "-" below; anything
// after a second "-" is not shown). A line without "-" shows its text on top and nothing below.
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"
#include "engine/ui/text.h"

namespace Gloamreel {

struct IntroLine {
  std::string top;
  std::string bottom;
};

class TriggerWhitefade : public engine::Component {
 public:
  engine::Ref<engine::Animator> whiteFade;  // trigger "Start"
  engine::Ref<engine::Text> topText, BottomText;
  engine::Ref<engine::Animator> animator;  // plays state "Intro"
  std::string introText;

  // Fires "Start" on the white fade (called by the intro animation's event).
  void triggerAnimation();

  // The text split at line feeds (a trailing line feed leaves an empty last line).
  static std::vector<std::string> SplitLines(std::string_view text);
  // One line split into its two shown pieces.
  static IntroLine SplitLine(std::string_view line);

 protected:
  void Start() override;
  bool OnMessage(std::string_view name) override;

 private:
  engine::Routine PlayIntro();
};

}  // namespace Gloamreel
