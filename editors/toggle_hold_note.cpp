/*
 * Keeps a step's hold length and its marker children in agreement. Every change of length ends in
 * AddUiElement, which rebuilds the whole column, while Update clears both once the toggle is off.
 * The counter methods report unsaved changes; SetHoldNoteTime does not, so filling in a chart
 * leaves that flag alone.
 */
#include "editors/toggle_hold_note.h"

#include <algorithm>

#include "editors/create_section.h"
#include "editors/hold_note_menu.h"
#include "editors/section_menager.h"
#include "engine/scene/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"

namespace Gloamreel {

void ToggleHoldNote::Awake() {
  if (!toggle) toggle = GetComponent<engine::Toggle>();
}

void ToggleHoldNote::Start() {
  if (!noteMenu)
    if (engine::GameObject* menu = engine::GameObject::Find(HoldNoteMenu::kObjectName))
      noteMenu = menu->GetComponent<HoldNoteMenu>();
}

void ToggleHoldNote::Update() {
  engine::Toggle* t = toggle.Get();
  // A note switched off loses its hold, markers and all.
  if (t && !t->isOn() && (HoldNoteTime != 0 || markerCount() > 0)) {
    // A length given to a toggle that is off lasts only until this runs, so the toggle has to be
    // on as well.
    HoldNoteTime = 0;
    RemoveMarkers();
  }
  if (t && engine::EventSystem::current().currentSelectedGameObject() == &t->gameObject())
    if (HoldNoteMenu* menu = noteMenu.Get()) menu->lastPlacedNote = this;
}

void ToggleHoldNote::OnPointerClick(engine::PointerEventData& e) {
  // The left button switches the toggle (and selects it); the right one only picks it.
  if (e.button != engine::PointerButton::Right) return;
  if (engine::Toggle* t = toggle.Get()) t->Select();
  if (HoldNoteMenu* menu = noteMenu.Get()) menu->SetCurrentNote(this);
}

void ToggleHoldNote::AddToCounter() {
  if (HoldNoteTime < kMaxHoldNoteTime) {
    ++HoldNoteTime;
    MarkPagesChanged();
  }
  // At the limit the markers are still rebuilt, but nothing is marked as changed.
  AddUiElement();
}

void ToggleHoldNote::SubtractFromCounter() {
  if (HoldNoteTime <= 0) return;
  --HoldNoteTime;
  MarkPagesChanged();
  AddUiElement();
}

// A hold the modder lengthened or shortened is a change worth asking about before leaving.
void ToggleHoldNote::MarkPagesChanged() {
  if (SectionMenager* pages = SectionMenager::instance.Get()) pages->MarkChanged();
}

void ToggleHoldNote::SetHoldNoteTime(int pieces) {
  pieces = std::clamp(pieces, 0, kMaxHoldNoteTime);
  // The markers are compared too, so a right length with missing markers still gets them rebuilt.
  // A request for 100 is treated as 64.
  if (pieces == HoldNoteTime && pieces == markerCount()) return;
  HoldNoteTime = pieces;
  AddUiElement();
}

void ToggleHoldNote::RemoveMarkers() {
  for (const auto& child : gameObject().children())
    if (child->CompareTag(kMarkerTag) && !child->destroyRequested()) engine::Destroy(child.get());
}

int ToggleHoldNote::markerCount() const {
  int n = 0;
  // A destroyed marker can still be among the children for a while. Counting it would make a
  // rebuild from 3 to 4 pieces report 7.
  for (const auto& child : gameObject().children()) n += child->CompareTag(kMarkerTag) && !child->destroyRequested();
  return n;
}

void ToggleHoldNote::AddUiElement() {
  RemoveMarkers();
  // The old markers are already gone here, so without a prefab the length is kept but nothing is
  // shown.
  if (!holdNoteThing) return;
  for (int i = 0; i < HoldNoteTime; ++i) {
    engine::GameObject* marker = engine::Instantiate(holdNoteThing, &transform());
    marker->SetTag(kMarkerTag);
    // Piece i fills the row i + 1 below the note, down the lane.
    auto* rect = engine::RectTransform::Of(*marker);
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->pivot = {0.5f, 0.5f};
    rect->sizeDelta = {rect->sizeDelta.x, markerStep};
    // With a step of 36, three pieces sit at -36, -72 and -108, and their equal height makes them
    // join without gaps.
    rect->SetAnchoredPosition({0, -markerStep * float(i + 1)});
  }
}

CreateSectionLane* ToggleHoldNote::lane() const {
  engine::GameObject* parentObject = gameObject().parentObject();
  return parentObject ? parentObject->GetComponent<CreateSectionLane>() : nullptr;
}

// Holds only while the toggles come first among the lane's children, in step order.
int ToggleHoldNote::step() const { return transform().GetSiblingIndex(); }

}  // namespace Gloamreel
