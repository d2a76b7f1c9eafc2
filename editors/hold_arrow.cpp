/*
 * Destroys a hold piece while it touches its own lane's detector and that detector's animator
 * reports a hit, working from references looked up once in Awake.
 */
#include "editors/hold_arrow.h"

#include "engine/physics/collider2d.h"

namespace Gloamreel {

void HoldArrow::Awake() {
  for (std::size_t i = 0; i < kDetectorNames.size(); ++i) {
    detectors[i] = engine::GameObject::Find(kDetectorNames[i]);
    if (engine::GameObject* d = detectors[i].Get()) detectorAnimators[i] = d->GetComponent<engine::Animator>();
  }
  canvas = engine::GameObject::Find(kCanvasName);
}

void HoldArrow::DeChildObject() {
  if (engine::GameObject* c = canvas.Get()) transform().SetParent(&c->transform(), true);
}

void HoldArrow::OnTriggerStay2D(engine::Collider2D& other) {
  // The lane indexes both arrays below, so a direction outside 0 to 3 has to be turned away first.
  if (currentNoteDirection < 0 || currentNoteDirection > 3) return;
  const std::size_t lane = std::size_t(currentNoteDirection);
  if (&other.gameObject() != detectors[lane].Get()) return;
  engine::Animator* arrow = detectorAnimators[lane].Get();
  if (arrow && arrow->GetFloat("Fuck") == 2.f && !gameObject().destroyRequested()) engine::Destroy(&gameObject());
}

}  // namespace Gloamreel
