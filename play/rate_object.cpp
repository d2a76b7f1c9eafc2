/*
 * Shows one of four pictures by rating number and, when the message DestroyThing arrives, destroys
 * the whole game object, not just this component.
 */
#include "play/rate_object.h"

#include "engine/scene/game_object.h"

namespace Gloamreel {

void RateObject::Awake() {
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
}

void RateObject::SetSprite(int rating) {
  // Awake's lookup again, so a rating set before Awake has run can still find its renderer.
  if (!spriteRenderer) spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  engine::SpriteRenderer* r = spriteRenderer.Get();
  if (!r) return;
  switch (rating) {
    case 1: r->sprite = sick; break;
    case 2: r->sprite = good; break;
    case 3: r->sprite = bad; break;
    case 4: r->sprite = shit; break;
    default: break;
  }
}

void RateObject::DestroyThing() { engine::Destroy(&gameObject()); }

bool RateObject::OnMessage(std::string_view name) {
  if (name != "DestroyThing") return false;
  DestroyThing();
  return true;
}

}  // namespace Gloamreel
