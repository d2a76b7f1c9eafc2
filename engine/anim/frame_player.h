#pragma once
// FramePlayer: shows a list of sprites on a sprite renderer one after another, a fixed time
// each, looping or stopping on the last frame. The frame-by-frame animations of sprite-sheet
// characters, stage objects and the editors' previews play through it (an Animator, by
// contrast, runs a controller's clips).
//
// A player belongs to a component, usually as a member, and runs its animation as a routine of
// that component: the animation ends when the component's object is destroyed or switched off.
// A player runs one animation at a time: playing another stops the one before, also when that
// one was animating another renderer.
//
//   engine::FramePlayer player{*this};               // in the owner's constructor or Awake
//   player.Play(renderer, frames, /*loop=*/false);   // 40 frames per second by default
#include <memory>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace engine {

class FramePlayer {
 public:
  static constexpr float kFrameSeconds = 0.025f;  // 40 frames per second

  explicit FramePlayer(Component& owner, float frameSeconds = kFrameSeconds);

  // Stops the running animation, then shows frames[0] at once, frames[1] after one frame time,
  // and so on, on game time. After the last frame's time it starts again at frames[0] when
  // `loop` is set, else it ends with the last frame shown. No frames: only the stop. It also
  // ends when the renderer goes away.
  void Play(SpriteRenderer* renderer, std::vector<std::shared_ptr<Sprite>> frames, bool loop);
  // Ends the running animation; the renderer keeps the frame it shows.
  void Stop();
  // True while an animation runs (a non-looping one ends after its last frame's time).
  bool playing() const { return last_.running(); }
  float frameSeconds() const { return frameSeconds_; }

 private:
  static Routine Run(Ref<SpriteRenderer> renderer, std::vector<std::shared_ptr<Sprite>> frames, bool loop,
                     float frameSeconds);
  Ref<Component> owner_;
  float frameSeconds_;
  RoutineHandle last_;
};

}  // namespace engine
