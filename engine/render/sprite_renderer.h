#pragma once
// Draws a sprite at its object's transform. Drawn in order of sortingOrder, then creation.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/scene/component.h"
#include "engine/base/math.h"

namespace engine {

class SpriteRenderer : public Component {
 public:
  SpriteRenderer();
  ~SpriteRenderer() override;
  std::shared_ptr<Sprite> sprite;
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;
  Color color = Color::White();

  // World-space bounds of what it draws (for culling and picking).
  Rect bounds() const;
  // The same for the sprite's whole frame, the clear margins a trimmed frame lost included (for
  // laying things out around it as the untrimmed picture would).
  Rect frameBounds() const;
  // The alpha (0 to 1) of the pixel its sprite shows at a world point, through its tint; 0
  // outside the sprite or without one.
  float AlphaAt(Vector2 world) const;

  // Order of creation among sprite renderers (the tie-break of equal sorting orders).
  std::uint64_t creationOrder() const { return serial_; }
  // Every enabled renderer on an active object, in no particular order (the renderer sorts).
  static const std::vector<SpriteRenderer*>& enabledRenderers();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Rect WorldBox(Rect local) const;  // a box around the pivot, placed, scaled, mirrored and turned
  std::uint64_t serial_;
  std::size_t slot_ = SIZE_MAX;  // index in enabledRenderers() while enabled
};

}  // namespace engine
