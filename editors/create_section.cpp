/*
 * Turns one lane's toggles into the lists that the chart record is built from. The public calls go
 * through EnsureStarted first, so a lane works before its page has been shown. UpdateList then
 * rebuilds the three lists from the toggles and their hold components; the toggles are the source,
 * and values written into the lists by hand are lost at the next rebuild.
 */
#include "editors/create_section.h"

#include "editors/section_id.h"
#include "editors/toggle_hold_note.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {

// Runs once: a child added or a page number changed afterwards is not picked up.
void CreateSectionLane::EnsureStarted() {
  if (started_) return;
  started_ = true;
  if (Gloamreel::SectionId* page = id.Get()) SectionId = page->currentSectionId;
  TogglesObject.clear();
  // A child without a toggle still takes a place in the list, so that child k stays step k.
  for (const auto& child : gameObject().children()) TogglesObject.push_back(child->GetComponent<engine::Toggle>());
}

engine::Toggle* CreateSectionLane::StepToggle(int k) {
  EnsureStarted();
  return k >= 0 && k < int(TogglesObject.size()) ? TogglesObject[std::size_t(k)].Get() : nullptr;
}

ToggleHoldNote* CreateSectionLane::StepHold(int k) {
  engine::Toggle* t = StepToggle(k);
  return t ? t->GetComponent<ToggleHoldNote>() : nullptr;
}

void CreateSectionLane::UpdateList() {
  EnsureStarted();
  Values.clear();
  noteTime.clear();
  HoldTime.clear();
  for (const auto& ref : TogglesObject) {
    engine::Toggle* t = ref.Get();
    const bool on = t && t->isOn();
    Values.push_back(on);
    // An off toggle's hold is gone by the next frame anyway (ToggleHoldNote clears it).
    const ToggleHoldNote* hold = t ? t->GetComponent<ToggleHoldNote>() : nullptr;
    HoldTime.push_back(on && hold ? hold->HoldNoteTime : 0);
  }
  // noteTime gets 16 entries whatever the number of toggles, while Values and HoldTime are as long
  // as the toggle list. Page 2, step 3 gives -(4800 + 450) = -5250.
  for (int k = 0; k < kSteps; ++k) {
    const bool on = k < int(Values.size()) && Values[std::size_t(k)];
    noteTime.push_back(on ? static_cast<float>(-(2400 * SectionId + 150 * k)) : 0.f);
  }
  // The formula gives 0 for this step, which would read as empty, so a small non-zero value marks
  // the note.
  if (!Values.empty() && Values[0] && SectionId == 0) noteTime[0] = 0.1f;
}

void CreateSectionLane::ClearSection() {
  EnsureStarted();
  for (const auto& ref : TogglesObject)
    if (engine::Toggle* t = ref.Get()) {
      t->SetIsOn(false);
      if (auto* hold = t->GetComponent<ToggleHoldNote>()) hold->SetHoldNoteTime(0);
    }
  // Rebuilds once more after the last hold is cleared, since a hold is reset after its toggle has
  // changed.
  UpdateList();
}

}  // namespace Gloamreel
