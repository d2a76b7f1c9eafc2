#pragma once
// 2D trigger areas. A collider on an object marks out an axis-aligned area; the trigger
// contact pass (physics2d.h) tells the components of both objects when two areas start to
// overlap, on every fixed step while they overlap, and when they stop.
//
// A pair makes calls when at least one of its two colliders is a trigger (the engine has no
// solid physics, so two solid colliders simply pass through each other without a call).
// Colliders on the same object never touch each other.
#include <cstdint>

#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

class Collider2D : public Component {
 public:
  Collider2D();
  ~Collider2D() override;

  bool isTrigger = true;
  // Centre of the area in the object's local space (moves and scales with the object).
  Vector2 offset{0, 0};
  // Picking (WorldPointer) only: above 0, a point where the object's sprite is more
  // transparent than this is not part of the area (a click on a character's empty margin
  // reaches what lies behind it).
  float alphaHitMinimum = 0;

  // The area in world space: the bounding box of the shape under the object's transform
  // (rotation makes it the box around the rotated shape).
  virtual Rect bounds() const = 0;

  // Order of creation among colliders (the order in which contacts are reported).
  std::uint64_t creationOrder() const { return serial_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::uint64_t serial_;
};

class BoxCollider2D : public Collider2D {
 public:
  // Width and height in the object's local units (world units at scale 1).
  Vector2 size{1, 1};
  Rect bounds() const override;
  // Makes the box the area the sprite of the object's SpriteRenderer covers (a hit area that
  // follows what is drawn); false, changing nothing, when there is no sprite.
  bool FitToSprite();
};

}  // namespace engine
