#pragma once
// A built-in opponent of a stage: the animation clips that replace the generic opponent's, the
// mirroring of its sprite and its two health-bar icons. Stage scenes make these records; note
// generation picks one by the chart's opponent name.
#include <memory>
#include <string>

#include "engine/anim/animator_controller.h"
#include "engine/render/sprite.h"
#include "engine/base/math.h"

namespace Gloamreel {

struct Character {
  std::string Name;  // display name; lookups go by the stage's characterNames
  std::shared_ptr<engine::RuntimeAnimatorController> overrideAnimator;
  bool flipX = false;
  std::shared_ptr<engine::Sprite> icon;
  std::shared_ptr<engine::Sprite> deadIcon;
  engine::Vector2 iconSize;
};

}  // namespace Gloamreel
