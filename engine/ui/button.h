#pragma once
// Button: calls its onClick listeners when clicked with the left button or a finger (pressed
// and released over it) while interactable.
#include "engine/ui/selectable.h"
#include "engine/scene/event.h"

namespace engine {

class Button : public Selectable {
 public:
  Event<> onClick;

 protected:
  void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
