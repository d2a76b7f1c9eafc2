#pragma once
// Selectable: the base of the controls (Button, Toggle, Slider, Dropdown, InputField).
//
// It tracks pointers over it and pressing it, tints its target graphic for the normal,
// highlighted (pointer over it), pressed, selected and disabled states, and can be the event
// system's selected object (pressing a control selects it).
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

class Selectable : public Component {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  Ref<Graphic> targetGraphic;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  // Interactable, and no CanvasGroup above forbids it.
  bool IsInteractable() const;

  bool isPointerInside() const { return pointersInside_ > 0; }
  bool isPointerDown() const { return pointerDown_; }
  bool IsSelected() const;
  State currentState() const;
  // Makes this the event system's selected object.
  void Select();

  // Every live control (the UI updates their tints once a frame).
  static const std::vector<Selectable*>& allSelectables();
  // Sets the target graphic's tint for the current state.
  void UpdateTint();

  // Called by the event system when the selection moves to or away from this object.
  virtual void OnSelect() {}
  virtual void OnDeselect() {}

 protected:
  // Subclasses that override these call the Selectable versions first.
  void OnEnable() override;
  void OnDisable() override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

 private:
  bool interactable_ = true;
  int pointersInside_ = 0;
  bool pointerDown_ = false;
};

}  // namespace engine
