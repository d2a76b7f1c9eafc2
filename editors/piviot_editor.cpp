/*
 * Keeps a working list with one offset per frame of the selected animation and copies it into the
 * chosen character's map on saving. ChangeAnimation sizes the list, ChangeFrame steps through it,
 * AddPiviot writes the selected object's local position into it and SavePiviot stores it.
 * SetPivotMode hangs the object under the marker, which is what makes that local position an
 * offset from the marker. Because the character list can change its choice at any time, for_
 * remembers whose list this is, and AddPiviot and SavePiviot compare it with the current choice
 * before they write.
 */
#include "editors/piviot_editor.h"

#include <cstdio>

#include "core/vantry_character.h"
#include "editors/animation_player.h"
#include "editors/editor_numbers.h"
#include "editors/editor_question.h"
#include "editors/level_editor_manager.h"
#include "editors/selectable_object.h"
#include "engine/input/input.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/ui/input_field.h"
#include "play/animation_system.h"

namespace Gloamreel {
namespace {

SelectableObject* Selection() {
  const LevelEditorManager* m = LevelEditorManager::Instance.Get();
  return m ? m->selectedSelectableObject.Get() : nullptr;
}

}  // namespace

// Both values are static and outlast the component, so they have to be cleared explicitly.
void PiviotEditor::ResetAll() {
  instance.Reset();
  editingPiviot = false;
}

// The marker and menu are hidden directly here, because SetPivotMode(false) returns at once when
// the mode is already off.
void PiviotEditor::Awake() {
  instance = this;
  editingPiviot = false;
  if (!markerRenderer) markerRenderer = GetComponent<engine::SpriteRenderer>();
  if (engine::SpriteRenderer* r = markerRenderer.Get()) r->SetEnabled(false);
  if (engine::GameObject* menu = piviotMenu.Get()) menu->SetActive(false);
}

void PiviotEditor::OnDestroy() {
  // If another editor has taken over instance, its registration and its pivot mode are left alone.
  if (instance.Get() == this) {
    instance.Reset();
    editingPiviot = false;
  }
}

std::shared_ptr<VantryCharacter> PiviotEditor::Character() const {
  const LevelEditorManager* m = LevelEditorManager::Instance.Get();
  const AnimationPlayer* list = m ? m->animationPlayer.Get() : nullptr;
  return list ? list->Chosen() : nullptr;
}

int PiviotEditor::CharacterIndex() const {
  const LevelEditorManager* m = LevelEditorManager::Instance.Get();
  const AnimationPlayer* list = m ? m->animationPlayer.Get() : nullptr;
  return list ? list->ChosenIndex() : -1;
}

ExportableVantryCharacter::Pivots* PiviotEditor::piviots() const {
  const std::shared_ptr<VantryCharacter> c = Character();
  return c ? &c->piviots : nullptr;
}

// ChangeAnimation gives recorded_ and reusableList the same length, so a true result also means
// that the frame is a valid index into reusableList.
bool PiviotEditor::Recorded(int frame) const {
  return frame >= 0 && frame < int(recorded_.size()) && recorded_[std::size_t(frame)];
}

// A value outside 0 to 4 keeps the current animation, but the working list is still started over
// and its unsaved recordings are dropped.
void PiviotEditor::ChangeAnimation(int value) {
  if (value >= 0 && value < 5) anim_ = VantryCharacter::kAnimationNames[value];
  selectedFrame = 0;
  const int character = CharacterIndex();
  maxFrames = character >= 0 ? AnimationSystem::GetNumberOfFrames(anim_, character) : -1;
  // maxFrames is the last frame's number, so 3 gives four entries, 0 to 3, and -1 gives an empty
  // list.
  reusableList.assign(std::size_t(maxFrames + 1), SerializableVector2{});
  recorded_.assign(reusableList.size(), false);
  // The new list has no counterpart in the map yet, so recordings stay in the working list until
  // SavePiviot links the two.
  linked_ = false;
  // Held weakly, so that the working list does not keep a character alive after its owners have
  // let it go.
  for_ = Character();
  if (editingPiviot) ShowFrame();
}

// Turns the kept animation name back into its index, so the same animation is started over with
// the new character's frame count.
void PiviotEditor::CharacterChanged() {
  int value = 0;
  for (int i = 0; i < 5; ++i)
    if (anim_ == VantryCharacter::kAnimationNames[i]) value = i;
  ChangeAnimation(value);
}

// Stops at both ends without wrapping, and redraws only when the frame number changed.
void PiviotEditor::ChangeFrame(bool subtract) {
  if (!Selection() || maxFrames < 0) return;
  if (subtract && selectedFrame > 0) --selectedFrame;
  else if (!subtract && selectedFrame < maxFrames) ++selectedFrame;
  else return;
  ShowFrame();
}

void PiviotEditor::ShowFrame() {
  SelectableObject* o = Selection();
  const int character = CharacterIndex();
  if (!o || maxFrames < 0 || character < 0) return;
  AnimationSystem::PlayFrame(o->spriteRenderer.Get(), anim_, character, selectedFrame);
  // A frame already recorded is shown where its pivot puts it.
  if (editingPiviot && Recorded(selectedFrame)) {
    const SerializableVector2 p = reusableList[std::size_t(selectedFrame)];
    o->transform().SetLocalPosition({p.x, p.y, 0});
  }
}

void PiviotEditor::AddPiviot() {
  SelectableObject* o = Selection();
  if (!o || maxFrames < 0 || selectedFrame < 0 || selectedFrame >= int(reusableList.size())) return;
  // On a mismatch the list is rebuilt and nothing is recorded, so the pivot has to be added again.
  if (Character() != for_.lock()) {
    CharacterChanged();  // the list's choice moved on: this list is not its character's
    return;
  }
  const engine::Vector3 local = o->transform().localPosition();
  const SerializableVector2 point{local.x, local.y};
  reusableList[std::size_t(selectedFrame)] = point;
  recorded_[std::size_t(selectedFrame)] = true;
  if (LevelEditorManager* m = LevelEditorManager::Instance.Get())
    m->Say("Recorded the pivot of frame " + std::to_string(selectedFrame + 1) + " of \"" + anim_ + "\": " +
           Rounded3(point.x) + ", " + Rounded3(point.y) + (linked_ ? "" : " (Save pivots keeps the list)"));
  // The map holds a copy of the list, so once saved, each new recording is written there as well.
  // The size test covers a stored list that is shorter than the working one.
  if (!linked_) return;
  if (ExportableVantryCharacter::Pivots* map = piviots())
    for (auto& [name, points] : *map)
      if (name == anim_ && selectedFrame < int(points.size())) points[std::size_t(selectedFrame)] = point;
}

void PiviotEditor::SavePiviot() {
  ExportableVantryCharacter::Pivots* map = piviots();
  // The owner test keeps one character's offsets from being stored in another's map.
  if (!map || maxFrames < 0 || Character() != for_.lock()) return;
  LevelEditorManager* m = LevelEditorManager::Instance.Get();
  // The map is a sequence, and emplace_back would accept a second entry of the same name, so the
  // search has to come first.
  for (const auto& entry : *map)
    if (entry.first == anim_) {  // the list stored before stays
      if (m) m->Say("\"" + anim_ + "\" already has saved pivots; they are kept", true);
      return;
    }
  // Frames not recorded yet are stored with the default value; recorded_ itself is not saved.
  map->emplace_back(anim_, reusableList);
  linked_ = true;
  if (m)
    m->Say("Saved the pivots of \"" + anim_ + "\" for \"" + Character()->characterName +
           "\" (frames recorded from now on reach them too)");
}

void PiviotEditor::SetPivotMode(bool on) {
  if (on == editingPiviot) return;
  if (on) {
    SelectableObject* o = Selection();
    // A refused switch returns before anything changes, so the flag, marker and menu still agree.
    if (!o || maxFrames < 0) {
      if (LevelEditorManager* m = LevelEditorManager::Instance.Get())
        m->Say("Pivot mode needs the object selected and a registered character's animation with frames", true);
      return;
    }
    editingPiviot = true;
    attached_ = &o->gameObject();
    o->transform().SetParent(&transform(), true);
    ShowFrame();  // the frame the counter names, not whatever a preview left shown
  } else {
    editingPiviot = false;
    // The object comes from attached_ and not from the selection, which may be another one or
    // empty by now.
    if (engine::GameObject* go = attached_.Get()) go->transform().SetParent(nullptr, true);
    attached_.Reset();
  }
  if (engine::SpriteRenderer* r = markerRenderer.Get()) r->SetEnabled(editingPiviot);
  if (engine::GameObject* menu = piviotMenu.Get()) menu->SetActive(editingPiviot);
}

void PiviotEditor::SelectionChanged() {
  if (!editingPiviot) return;
  SelectableObject* o = Selection();
  if (o && attached_.Get() == &o->gameObject()) return;
  if (engine::GameObject* go = attached_.Get()) go->transform().SetParent(nullptr, true);
  attached_.Reset();
  // attached_ is already empty here, so switching the mode off only clears the flag and hides the
  // marker and menu.
  if (!o) {
    SetPivotMode(false);
    return;
  }
  attached_ = &o->gameObject();
  o->transform().SetParent(&transform(), true);
}

void PiviotEditor::ShowCounter() {
  if (engine::Text* t = text.Get()) {
    if (maxFrames < 0) {
      t->text = "";
    } else {
      char buf[64];
      std::snprintf(buf, sizeof buf, "Frames:%d/%d", selectedFrame + 1, maxFrames);
      t->text = buf;
    }
  }
  if (engine::Text* t = pivotText.Get()) {
    if (maxFrames < 0) t->text = CharacterIndex() < 0 ? "Register a character first" : "\"" + anim_ + "\" has no frames";
    else if (Recorded(selectedFrame))
      t->text = "Pivot: " + Rounded3(reusableList[std::size_t(selectedFrame)].x) + ", " +
                Rounded3(reusableList[std::size_t(selectedFrame)].y);
    else t->text = "Pivot: not recorded";
  }
}

void PiviotEditor::Update() {
  using engine::Input;
  // P and J are also ordinary letters, so they are ignored while a text field, the file browser or
  // a question has the input. The counter is refreshed regardless.
  const bool keys = !engine::InputField::IsTyping() && !engine::FileBrowser::IsBlockingInput() && !EditorQuestion::AnyAsking();
  if (keys && Input::GetKeyDown(engine::KeyCode::P)) SetPivotMode(!editingPiviot);
  if (keys && Input::GetKeyDown(engine::KeyCode::J)) {
    bool held = false;
    if (const ExportableVantryCharacter::Pivots* map = piviots())
      for (const auto& entry : *map) held = held || entry.first == anim_;
    engine::Log::Info(std::string("The pivots hold \"") + anim_ + "\": " + (held ? "True" : "False"));
  }
  ShowCounter();
}

}  // namespace Gloamreel
