#pragma once
// Note: a note object of the lane-array player. A hold note grows its hold pieces once it is
// switched on: at the end of that frame, after 0.35 s it makes `holdTime` pieces stacked below
// it, and 0.1 s later hands them to the scene's "Canvas" (so they no longer move with the
// note's lane) and sets them rising.
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/prefab.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace Gloamreel {

class HoldArrow;

class Note : public engine::Component {
 public:
  bool isHoldNote = false;
  int holdTime = 0;  // hold pieces
  engine::Prefab holdNoteThing;
  std::vector<engine::Ref<HoldArrow>> holdArrows;
  // World units from one piece to the next down the lane (the pieces stack at this pitch).
  float pieceSpacing = 150;

 protected:
  void OnEnable() override;

 private:
  engine::Routine GrowHold();
};

}  // namespace Gloamreel
