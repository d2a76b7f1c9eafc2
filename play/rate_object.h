#pragma once
// RateObject: the rating popup that a rated hit or a miss leaves on screen. It shows the
// picture of its rating; its own animation (part of the popup template) calls DestroyThing
// when it ends.
#include <memory>
#include <string_view>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class RateObject : public engine::Component {
 public:
  std::shared_ptr<engine::Sprite> shit, bad, good, sick;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // taken from the object when not wired

  // Shows sick, good, bad or shit for rating 1, 2, 3, 4; any other value changes nothing.
  void SetSprite(int rating);
  // Removes the popup.
  void DestroyThing();

 protected:
  void Awake() override;
  bool OnMessage(std::string_view name) override;
};

}  // namespace Gloamreel
