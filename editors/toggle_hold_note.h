#pragma once
// ToggleHoldNote: on every step toggle of the chart editor's pages. It keeps the step's hold
// length in pieces and shows one hold marker per piece (children of the toggle tagged
// "HoldNote", stacked down the lane below it).
//
// Every frame a toggle that is off loses its hold (length and markers), and a toggle that the
// UI has selected (clicked) becomes the target of the hold panel. A right click makes the
// toggle the panel's target without switching it, so a placed note's hold can be changed.
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class HoldNoteMenu;
class CreateSectionLane;

class ToggleHoldNote : public engine::Component {
 public:
  static constexpr const char* kMarkerTag = "HoldNote";
  // Four pages of steps: a hold longer than that is no hold a song asks for.
  static constexpr int kMaxHoldNoteTime = 64;

  int HoldNoteTime = 0;
  engine::Ref<engine::Toggle> toggle;     // the toggle it sits on (found when it wakes)
  engine::Ref<HoldNoteMenu> noteMenu;     // the HoldNoteMenu of the object named "NoteMenu"
  engine::Prefab holdNoteThing;           // one marker per hold piece (scene-supplied)
  // Canvas units from one marker to the next (a row of the page).
  float markerStep = 36;

  // Hold length + 1 (up to kMaxHoldNoteTime), then AddUiElement. A change counts as unsaved.
  void AddToCounter();
  // Hold length − 1 when above 0, then AddUiElement. A change counts as unsaved.
  void SubtractFromCounter();
  // Rebuilds the hold markers: one per piece.
  void AddUiElement();

  // --- Beyond the toggle's own operations ---
  // Sets the hold length (clamped to 0..kMaxHoldNoteTime) and rebuilds the markers when it
  // changed; a loaded chart's holds come in here.
  void SetHoldNoteTime(int pieces);
  // The lane this step belongs to and its step number (its place among the lane's toggles).
  CreateSectionLane* lane() const;
  int step() const;
  // Markers currently shown.
  int markerCount() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnPointerClick(engine::PointerEventData& e) override;

 private:
  void RemoveMarkers();
  void MarkPagesChanged();
};

}  // namespace Gloamreel
