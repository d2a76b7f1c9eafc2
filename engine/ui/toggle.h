#pragma once
// Toggle: an on/off switch. A click flips it; its `graphic` (the check mark) shows while it is
// on. Changing the state through SetIsOn (or a click) calls the onValueChanged listeners with
// the new state; SetIsOnWithoutNotify changes it silently. Setting the state it already has
// calls nothing.
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "engine/scene/event.h"

namespace engine {

class Toggle : public Selectable {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

 protected:
  void OnEnable() override;
  void OnPointerClick(PointerEventData& e) override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace engine
