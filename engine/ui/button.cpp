/*
 * Turns a left click into onClick calls, provided the button is interactable.
 */
#include "engine/ui/button.h"

#include "engine/ui/pointer_event.h"

namespace engine {

void Button::OnPointerClick(PointerEventData& e) {
  if (!e.IsLeft() || !IsInteractable()) return;
  onClick.Invoke();
}

}  // namespace engine
