/*
 * Gives an object one box collider for mouse presses, reusing the collider it has with its trigger
 * flag left unchanged.
 */
#include "editors/mouse_hit_area.h"

namespace Gloamreel {

engine::BoxCollider2D* MouseHitArea(engine::GameObject& go) {
  engine::BoxCollider2D* area = go.GetComponent<engine::BoxCollider2D>();
  if (!area) {
    area = go.AddComponent<engine::BoxCollider2D>();
    area->isTrigger = false;
  }
  area->alphaHitMinimum = 0.1f;
  return area;
}

}  // namespace Gloamreel
