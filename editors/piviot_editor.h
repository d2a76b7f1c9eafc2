#pragma once
// PiviotEditor: on the character editor's pivot marker. In pivot mode (P switches it) the
// selected object hangs under the marker and can be dragged; for each frame of one of the
// chosen character's five animations, its offset from the marker is that frame's pivot. The
// frame counter shows "Frames:{frame}/{last frame}". J logs whether the character holds pivots
// for the selected animation.
//
// Pivots belong to the character chosen in the editor's character list: each registered
// character owns its map, and the working list, the counter and the frames shown follow the
// list's choice. The working list stays the stored one after SavePiviot until another
// animation (or character) is selected, so later recordings reach it too.
#include <memory>
#include <string>
#include <vector>

#include "core/exportable_vantry_character.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class VantryCharacter;

class PiviotEditor : public engine::Component {
 public:
  static inline engine::Ref<PiviotEditor> instance;
  static inline bool editingPiviot = false;

  std::vector<SerializableVector2> reusableList;
  int selectedFrame = 0;
  int maxFrames = -1;  // the last frame's number; -1 while no animation with frames is selected
  engine::Ref<engine::Text> text;
  engine::Ref<engine::GameObject> piviotMenu;
  engine::Ref<engine::SpriteRenderer> markerRenderer;  // its own, looked up when created
  // Beside the counter: whether the frame shown has a recorded pivot.
  engine::Ref<engine::Text> pivotText;

  // The chosen character's saved pivots (nullptr without a chosen character).
  ExportableVantryCharacter::Pivots* piviots() const;
  const std::string& selectedAnimation() const { return anim_; }

  void ChangeAnimation(int value);
  void ChangeFrame(bool subtract);
  void AddPiviot();
  void SavePiviot();
  // Pivot mode on or off (P toggles it); needs a selection and an animation with frames to
  // switch on.
  void SetPivotMode(bool on);
  // The character list's choice changed: the selected animation starts over for it.
  void CharacterChanged();
  // The selection changed: in pivot mode the new one hangs under the marker instead.
  void SelectionChanged();
  // Whether frame `frame` of the working list was recorded.
  bool Recorded(int frame) const;

  static void ResetAll();

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void ShowCounter();
  void ShowFrame();
  std::shared_ptr<VantryCharacter> Character() const;
  int CharacterIndex() const;
  std::string anim_ = "idle";
  std::vector<bool> recorded_;
  bool linked_ = false;  // the working list is the one stored under anim_
  std::weak_ptr<VantryCharacter> for_;  // whose animation the working list is
  engine::Ref<engine::GameObject> attached_;  // the object hanging under the marker
};

}  // namespace Gloamreel
