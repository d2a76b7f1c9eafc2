#pragma once
// The hit area by which the editors' scene objects are pressed and dragged.
#include "engine/physics/collider2d.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {

// The object's BoxCollider2D, added (no trigger: a hit area for the mouse, no trigger contacts)
// when it has none. A press on the see-through margin of its picture reaches what lies behind.
// The owner fits it to the sprite it shows each frame (FitToSprite).
engine::BoxCollider2D* MouseHitArea(engine::GameObject& go);

}  // namespace Gloamreel
