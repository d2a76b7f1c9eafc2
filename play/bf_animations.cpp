/*
 * Drives the character's animator from two sides: each beat flips ShouldMove, and each sing
 * restarts a state and schedules the return to idle.
 */
#include "play/bf_animations.h"

#include "core/songdata.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {

void PlayFromFirstFrame(engine::Animator& animator, const std::string& state) {
  animator.Play(state, -1, 0.f);
  animator.speed = 0;
  animator.Play(state);
  animator.speed = 1;
}

void BfAnimations::Start() {
  if (!bfAnimator) bfAnimator = GetComponent<engine::Animator>();
}

void BfAnimations::OnEnable() {
  beatHandler_ = Songdata::OnBeat.Subscribe(*this, [this] { BeatStuff(); });
}

void BfAnimations::OnDisable() {
  beatHandler_.Cancel();
}

void BfAnimations::BeatStuff() {
  ShouldMove = !ShouldMove;
  if (engine::Animator* a = bfAnimator.Get()) a->SetBool("ShouldMove", ShouldMove);
}

void BfAnimations::BoyfriendPlayAnimation(const std::string& animationName) {
  if (engine::Animator* a = bfAnimator.Get()) PlayFromFirstFrame(*a, "BF " + animationName);
  // Drops the return still pending from the previous sing. Without this, a sing 0.3 s after
  // another would be cut back to idle after only 0.1 s.
  StopAllRoutines();
  StartRoutine(BackToIdle());
}

engine::Routine BfAnimations::BackToIdle() {
  co_await engine::WaitForSeconds{kReturnToIdleSeconds};
  if (engine::Animator* a = bfAnimator.Get()) a->Play("Bf-Idle-static");
}

}  // namespace Gloamreel
