#pragma once
// opponentAnimations: the opponent. A built-in opponent is drawn by its animation controller
// (with the character's override clips) and bops like the player character; a custom opponent
// from a mod is drawn by the frame player AnimationSystem, and starts its "idle" every second
// beat while it is not singing. A sing restarts "Enemy " + name (built-in) or plays the custom
// character's animation once; 0.4 s after the last sing the opponent goes back to idle.
//
// A custom character's frames are shown moved by the pivots recorded for them in the character
// editor (the record's per-frame offsets, in world units at the character's scale): each frame
// with a pivot is drawn that far from where it would stand, frames without one stay where they
// are. The frames are the character's own sprites with the pivot moved, never copies of pixels.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace Gloamreel {

class opponentAnimations : public engine::Component {
 public:
  static constexpr float kReturnToIdleSeconds = 0.4f;

  bool ShouldMove = true;
  engine::Ref<engine::Animator> enemyAnimator;         // own controller (taken at start if not wired)
  bool isCustomChar = false;
  int currentChar = 0;                                 // index into GlobalDataSfutt::customCharacters
  engine::Ref<engine::SpriteRenderer> spriteRenderer;  // own renderer (taken at start if not wired)
  bool singing = false;                                // a custom character's sing is playing

  // Chooses how the opponent is drawn: custom character number `currentChar`, or built-in.
  void Initialize(bool customChar, int currentChar);
  // "Sing Left" ... "Sing Right".
  void PlayAnimation(const std::string& animationName);
  // The frames a custom animation shows, moved by their pivots (null when the animation has no
  // pivot to apply, and plays as the character holds it).
  const std::vector<std::shared_ptr<engine::Sprite>>* PlacedFrames(const std::string& animName) const;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void TakeOwnParts();
  void BeatStuff();
  void PlayCustom(const std::string& animName);
  engine::Routine BackToIdle();
  void PlaceFrames();
  engine::Subscription beatHandler_;
  std::map<std::string, std::vector<std::shared_ptr<engine::Sprite>>> placed_;
};

}  // namespace Gloamreel
