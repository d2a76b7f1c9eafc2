#pragma once
// MissDetector: above the lane-array player's detectors; a note or hold piece that reaches it
// was not played: it goes and counts as a miss ("Misses: N"). Nothing else it touches is harmed.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class MissDetector : public engine::Component {
 public:
  int misses = 0;
  engine::Ref<engine::Text> missCounter;

 protected:
  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

}  // namespace Gloamreel
