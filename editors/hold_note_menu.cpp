/*
 * Edits the hold length of whichever toggle was last handed to SetCurrentNote. The buttons change
 * the toggle alone; Update reads it back every frame, so the counter, the selection line and the
 * frame follow any change without being told.
 */
#include "editors/hold_note_menu.h"

#include "editors/create_section.h"
#include "editors/toggle_hold_note.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {
namespace {
const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};
}

void HoldNoteMenu::AddToCounter() {
  if (ToggleHoldNote* note = lastPlacedNote.Get()) note->AddToCounter();
}

void HoldNoteMenu::SubtToCounter() {
  if (ToggleHoldNote* note = lastPlacedNote.Get()) note->SubtractFromCounter();
}

void HoldNoteMenu::SetCurrentNote(ToggleHoldNote* note) { lastPlacedNote = note; }

std::string HoldNoteMenu::SelectionText() const {
  const ToggleHoldNote* note = lastPlacedNote.Get();
  if (!note) return "No note selected";
  const CreateSectionLane* lane = note->lane();
  // A toggle without a lane gives -1 here, which ends as "? lane, step 5 of page 0".
  const int laneIndex = lane ? lane->lane() : -1;
  const std::string laneName = laneIndex >= 0 && laneIndex < 4 ? kLaneNames[laneIndex] : "?";
  return laneName + " lane, step " + std::to_string(note->step()) + " of page " +
         std::to_string(lane ? lane->SectionId : 0);
}

void HoldNoteMenu::Update() {
  ToggleHoldNote* note = lastPlacedNote.Get();
  if (note && counter) counter->text = std::to_string(note->HoldNoteTime);
  if (selection) selection->text = SelectionText();
  if (engine::RectTransform* frame = highlight.Get()) {
    // The frame sits on the target while its page is shown.
    const bool shown = note && note->gameObject().activeInHierarchy();
    frame->gameObject().SetActive(shown);
    // Reparents only when the target has changed, so a frame already on the right toggle is not
    // laid out again every frame.
    if (shown && frame->transform().parent() != &note->transform()) {
      frame->transform().SetParent(&note->transform(), false);
      frame->Stretch(-3, -3, -3, -3);
    }
  }
}

}  // namespace Gloamreel
