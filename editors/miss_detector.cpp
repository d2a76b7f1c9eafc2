#include "editors/miss_detector.h"

#include "editors/hold_arrow.h"
#include "editors/note.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {

void MissDetector::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& go = other.gameObject();
  // Only what the chart made: notes and hold pieces (not the detectors, not the singer).
  if (!go.GetComponent<Note>() && !go.GetComponent<HoldArrow>()) return;
  if (go.destroyRequested()) return;
  engine::Destroy(&go);
  ++misses;
  if (engine::Text* t = missCounter.Get()) t->text = "Misses: " + std::to_string(misses);
}

}  // namespace Gloamreel
