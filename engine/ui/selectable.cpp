/*
 * Derives a control's state from its interactable flag, the pointers on it and the EventSystem's
 * selection, and shows it as a tint on the target graphic. The pointer callbacks only adjust a
 * counter and a flag, then call UpdateTint, which works the state out afresh. Enabled controls are
 * listed in Live().
 */
#include "engine/ui/selectable.h"

#include <algorithm>

#include "engine/scene/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/ui_tree.h"

namespace engine {
namespace {
std::vector<Selectable*>& Live() {
  static std::vector<Selectable*> v;
  return v;
}
}  // namespace

const std::vector<Selectable*>& Selectable::allSelectables() { return Live(); }

// One enabled group with interactable off, on this object or any ancestor, is enough to block the
// control; a group nearer to it cannot lift that.
bool Selectable::IsInteractable() const {
  if (!interactable_) return false;
  for (const GameObject* g = &gameObject(); g; g = g->parentObject())
    for (const auto& c : g->components()) {
      if (!(UIPartsOf(*c) & kUIGroup)) continue;
      if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled() && !group->interactable)
        return false;
    }
  return true;
}

bool Selectable::IsSelected() const { return EventSystem::current().currentSelectedGameObject() == &gameObject(); }

// The order of the tests is the priority: a selected control under the pointer shows Selected, and
// a press dragged off it stops showing Pressed until the pointer returns.
Selectable::State Selectable::currentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (pointerDown_ && pointersInside_ > 0) return State::Pressed;
  if (IsSelected()) return State::Selected;
  if (pointersInside_ > 0) return State::Highlighted;
  return State::Normal;
}

void Selectable::Select() { EventSystem::current().SetSelectedGameObject(&gameObject()); }

void Selectable::UpdateTint() {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (transition != Transition::ColorTint) {
    // White clears the tint left by an earlier ColorTint transition.
    g->SetControlTint(Color::White());
    return;
  }
  switch (currentState()) {
    case State::Normal: g->SetControlTint(colors.normalColor); break;
    case State::Highlighted: g->SetControlTint(colors.highlightedColor); break;
    case State::Pressed: g->SetControlTint(colors.pressedColor); break;
    case State::Selected: g->SetControlTint(colors.selectedColor); break;
    case State::Disabled: g->SetControlTint(colors.disabledColor); break;
  }
}

void Selectable::OnEnable() {
  Live().push_back(this);
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  UpdateTint();
}

void Selectable::OnDisable() {
  std::erase(Live(), this);
  // Reset so that a control switched on again does not start out hovered or pressed.
  pointersInside_ = 0;
  pointerDown_ = false;
  if (Graphic* g = targetGraphic.Get()) g->SetControlTint(Color::White());
}

void Selectable::OnPointerEnter(PointerEventData&) {
  // Counted because the mouse and each finger enter separately: with two inside, one leaving keeps
  // the highlight.
  ++pointersInside_;
  UpdateTint();
}
void Selectable::OnPointerExit(PointerEventData&) {
  // An exit that follows the reset in OnDisable would otherwise give -1, and the next enter would
  // only reach 0.
  pointersInside_ = std::max(0, pointersInside_ - 1);
  UpdateTint();
}
void Selectable::OnPointerDown(PointerEventData& e) {
  if (e.IsLeft()) pointerDown_ = true;
  UpdateTint();
}
void Selectable::OnPointerUp(PointerEventData& e) {
  if (e.IsLeft()) pointerDown_ = false;
  UpdateTint();
}

}  // namespace engine
