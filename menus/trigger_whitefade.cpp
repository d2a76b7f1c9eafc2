/*
 * Fills the two title texts once, then leaves the timing to a routine and the flash to the
 * animation's event, which comes back by name through OnMessage.
 */
#include "menus/trigger_whitefade.h"

#include "core/intro_text.h"
#include "engine/platform/random.h"

namespace Gloamreel {

void TriggerWhitefade::Start() {
  const std::vector<std::string> lines = IntroText::SplitLines(introText);
  const IntroLine picked = IntroText::SplitLine(lines[engine::Random::Range(0, int(lines.size()))]);
  if (topText) topText->text = picked.top;
  if (BottomText) BottomText->text = picked.bottom;
  StartRoutine(PlayIntro());
}

engine::Routine TriggerWhitefade::PlayIntro() {
  co_await engine::WaitForSeconds{1.0f};
  if (animator) animator->Play("Intro");
}

void TriggerWhitefade::triggerAnimation() {
  if (whiteFade) whiteFade->SetTrigger("Start");
}

bool TriggerWhitefade::OnMessage(std::string_view name) {
  // Any other name returns false and changes nothing.
  if (name != "triggerAnimation") return false;
  triggerAnimation();
  return true;
}

}  // namespace Gloamreel
