#pragma once
// What an Animator drives besides a SpriteRenderer: components that show a sprite (UI images)
// or have a colour (UI images and texts) implement these, next to Component:
//
//   class Image : public Component, public SpriteTarget, public ColorTarget { ... };
//
// An Animator uses the object's SpriteRenderer if it has one, else the first component that
// implements the interface. It sets the sprite only when its clip's frame changes, and the
// colour on every step of a clip with colour or alpha tracks (only the tracked channels change).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/base/math.h"

namespace engine {

class SpriteTarget {
 public:
  virtual ~SpriteTarget() = default;
  // A null sprite is a blank frame: show nothing.
  virtual void SetAnimatedSprite(const std::shared_ptr<Sprite>& sprite) = 0;
};

class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color GetAnimatedColor() const = 0;
  virtual void SetAnimatedColor(const Color& color) = 0;
};

}  // namespace engine
