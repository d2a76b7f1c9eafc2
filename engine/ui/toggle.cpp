/*
 * Flips a stored state on left clicks and keeps the graphic's enabled flag matching it.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/pointer_event.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  isOn_ = on;
  ShowGraphic();
  // Comes last, so listeners already read the new state.
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

void Toggle::ShowGraphic() {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  // Picks up a graphic assigned since the last change.
  ShowGraphic();
}

void Toggle::OnPointerClick(PointerEventData& e) {
  if (!e.IsLeft() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

}  // namespace engine
