#pragma once
// The four lane components of a chart editor page, CreateSectionLeft, CreateSectionDown,
// CreateSectionUp and CreateSectionRight: identical apart from their lane. Each collects the
// lane's 16 step toggles (the direct children of its object, child k being step k) and turns
// them into the lane's entries of the lane-array chart:
//   Values[k]   whether step k is on,
//   HoldTime[k] its hold length in pieces,
//   noteTime[k] its position value −(2400 × page + 150 × k), 0 for an empty step and 0.1 for
//               step 0 of page 0.
// The lists are recomputed by UpdateList, which the page's toggles call when they change; a
// changed hold length is taken at the lane's next UpdateList.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class SectionId;
class ToggleHoldNote;

class CreateSectionLane : public engine::Component {
 public:
  static constexpr int kSteps = 16;

  engine::Ref<Gloamreel::SectionId> id;  // the page
  int SectionId = 0;                     // the page number, taken from `id` when the lane starts
  std::vector<engine::Ref<engine::Toggle>> TogglesObject;
  std::vector<bool> Values;
  std::vector<int> HoldTime;
  std::vector<float> noteTime;

  void UpdateList();
  // Turns the lane's toggles off, then UpdateList.
  void ClearSection();

  // 0 left, 1 down, 2 up, 3 right.
  virtual int lane() const = 0;
  // The step toggle k (nullptr beyond the lane's toggles).
  engine::Toggle* StepToggle(int k);
  ToggleHoldNote* StepHold(int k);
  // Takes the page number and the toggles if the lane has not started yet (a hidden page's
  // lanes are read and written before they are ever shown).
  void EnsureStarted();

 protected:
  void Start() override { EnsureStarted(); }

 private:
  bool started_ = false;
};

class CreateSectionLeft : public CreateSectionLane {
 public:
  int lane() const override { return 0; }
};
class CreateSectionDown : public CreateSectionLane {
 public:
  int lane() const override { return 1; }
};
class CreateSectionUp : public CreateSectionLane {
 public:
  int lane() const override { return 2; }
};
class CreateSectionRight : public CreateSectionLane {
 public:
  int lane() const override { return 3; }
};

}  // namespace Gloamreel
