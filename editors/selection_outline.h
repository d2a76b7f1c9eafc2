#pragma once
// SelectionOutline: a thin frame drawn around what an editor has selected (the box its sprite
// covers), over everything else in the world and as thin on screen whatever the zoom.
#include <memory>

#include "engine/base/math.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class SelectionOutline : public engine::Component {
 public:
  static constexpr int kSortingOrder = 32000;
  static constexpr float kThicknessPixels = 2;

  engine::Ref<engine::GameObject> target;  // nothing: no frame
  engine::Color color{1.f, 0.82f, 0.2f, 1.f};

  // The world box the frame shows now (empty when hidden).
  engine::Rect shown() const { return shown_; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Ref<engine::SpriteRenderer> bars_[4];
  engine::Rect shown_;
};

}  // namespace Gloamreel
