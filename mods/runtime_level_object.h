#pragma once
// RuntimeLevelObject: an animated object of a custom stage. Its sheet's frames are grouped into
// animations by base name (FrameAnimations); on every beat it plays its default animation once
// from the first frame, 40 frames per second, so a default animation longer than a beat is cut
// short by the next one. While switched off it ignores the beat; switched on again it bops
// again.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/frame_player.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class RuntimeLevelObject : public engine::Component {
 public:
  // The object's renderer (its own, taken when the component is added if not given).
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // The sheet's frames in sheet order, until OrderAnimations groups them. A blank frame is
  // null; its name is in frameNames.
  std::vector<std::shared_ptr<engine::Sprite>> frames;
  std::vector<std::string> frameNames;
  // Each animation's frames under its name (with a name used twice, the first run's).
  std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> sprites;
  int nAnims = 1;
  std::vector<int> nFramesPerAnim;
  int defAnim = 0;  // the default animation's number

  // Plays the default animation once (every beat).
  void Bop();
  // Plays animation number `anim` once; a number outside the animations plays nothing.
  void Play(int anim);
  // Groups `frames` into animations and lets them go.
  void OrderAnimations();

  // The animation names in order.
  const std::vector<std::string>& animationNames() const { return anims; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::vector<std::shared_ptr<engine::Sprite>>> animations;  // one row per animation
  std::vector<std::string> anims;
  engine::FramePlayer lastRoutine{*this};
  engine::Subscription beat_;
};

}  // namespace Gloamreel
