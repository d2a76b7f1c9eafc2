#pragma once
// AnimationSystem: the frame player of custom characters. It shows a character's animation on
// a sprite renderer frame by frame, one frame every 0.025 s (40 per second), looping or
// stopping on the last frame. One per scene; `instance` is set when it starts. It runs one
// animation at a time: starting an animation stops the one it started before, also when that
// one animates another renderer. The playing itself is the engine's FramePlayer.
//
// Characters are addressed by their position in GlobalDataSfutt::customCharacters.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/frame_player.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class VantryCharacter;

class AnimationSystem : public engine::Component {
 public:
  static constexpr float kFrameSeconds = engine::FramePlayer::kFrameSeconds;
  static inline engine::Ref<AnimationSystem> instance;

  // Plays animation `animName` of character number `character` on `renderer`. A character or
  // animation that does not exist shows nothing (and is logged once per name).
  void Play(engine::SpriteRenderer* renderer, const std::string& animName, int character, bool shouldLoop);
  // Plays the given frames.
  void Play(engine::SpriteRenderer* renderer, std::vector<std::shared_ptr<engine::Sprite>> frames, bool shouldLoop);
  // Shows frame `frame` of the animation at once, without a routine and without stopping the
  // running one. Out-of-range numbers show nothing.
  static void PlayFrame(engine::SpriteRenderer* renderer, const std::string& animName, int character, int frame);
  // The index of the animation's last frame (its number of frames - 1); -1 when it has none.
  static int GetNumberOfFrames(const std::string& animName, int character);

  // The frames of an animation of a character, or null when either does not exist.
  static const std::vector<std::shared_ptr<engine::Sprite>>* FramesOf(const std::string& animName, int character);

  static void ResetAll() { instance.Reset(); }

 protected:
  void Start() override;

 private:
  engine::FramePlayer lastRoutine{*this, kFrameSeconds};  // runs the animation started last
  std::set<std::string> warned_;
};

}  // namespace Gloamreel
