#pragma once
// HoldArrow: one hold piece of the lane-array player. While it overlaps its own lane's
// detector ("LeftDetector", "DownDetector", "UpDetector", "RightDetector") and that detector's
// arrow shows a hit ("Fuck" = 2), it goes.
#include <array>

#include "engine/anim/animator.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class HoldArrow : public engine::Component {
 public:
  static constexpr std::array<const char*, 4> kDetectorNames = {"LeftDetector", "DownDetector", "UpDetector",
                                                                "RightDetector"};
  static constexpr const char* kCanvasName = "Canvas";

  int currentNoteDirection = 0;  // 0 left, 1 down, 2 up, 3 right
  std::array<engine::Ref<engine::GameObject>, 4> detectors;
  std::array<engine::Ref<engine::Animator>, 4> detectorAnimators;
  engine::Ref<engine::GameObject> canvas;

  // Moves the piece from its note to "Canvas", keeping its place.
  void DeChildObject();

 protected:
  void Awake() override;
  void OnTriggerStay2D(engine::Collider2D& other) override;
};

}  // namespace Gloamreel
