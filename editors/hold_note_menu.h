#pragma once
// HoldNoteMenu: the chart editor's hold panel (the scene object named "NoteMenu"). It edits the
// hold length of the step toggle selected last: its buttons add and take away pieces, and its
// counter shows the length. With no toggle selected yet the buttons do nothing.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class ToggleHoldNote;

class HoldNoteMenu : public engine::Component {
 public:
  static constexpr const char* kObjectName = "NoteMenu";

  engine::Ref<ToggleHoldNote> lastPlacedNote;  // none at first
  engine::Ref<engine::Text> counter;

  void AddToCounter();
  void SubtToCounter();
  void SetCurrentNote(ToggleHoldNote* note);

  // --- Beyond the panel's own fields (wired by the scene, each optional) ---
  // Says which step the panel edits ("Up lane, step 5 of page 2").
  engine::Ref<engine::Text> selection;
  // A frame laid over the selected toggle, so the modder sees which one the panel edits.
  engine::Ref<engine::RectTransform> highlight;

  // "Left lane, step 0 of page 3" for the target ("No note selected" without one).
  std::string SelectionText() const;

 protected:
  void Update() override;
};

}  // namespace Gloamreel
