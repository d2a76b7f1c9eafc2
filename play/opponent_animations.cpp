#include "play/opponent_animations.h"

#include "core/songdata.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "play/animation_system.h"
#include "play/bf_animations.h"

namespace Gloamreel {

void opponentAnimations::TakeOwnParts() {
  if (!enemyAnimator) enemyAnimator = GetComponent<engine::Animator>();
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
}

void opponentAnimations::Start() { TakeOwnParts(); }

void opponentAnimations::OnEnable() {
  beatHandler_ = Songdata::OnBeat.Subscribe(*this, [this] { BeatStuff(); });
}

void opponentAnimations::OnDisable() {
  beatHandler_.Cancel();
}

void opponentAnimations::Initialize(bool customChar, int character) {
  TakeOwnParts();
  if (customChar) {
    if (engine::Animator* a = enemyAnimator.Get()) a->SetEnabled(false);
    currentChar = character;
    isCustomChar = true;
  } else {
    if (engine::Animator* a = enemyAnimator.Get()) a->SetEnabled(true);
    isCustomChar = false;
  }
}

void opponentAnimations::PlayCustom(const std::string& animName) {
  AnimationSystem* player = AnimationSystem::instance.Get();
  if (!player) {
    engine::Log::Warning("The custom opponent cannot play \"" + animName + "\": the scene has no frame player");
    return;
  }
  player->Play(spriteRenderer.Get(), animName, currentChar, /*shouldLoop=*/false);
}

void opponentAnimations::BeatStuff() {
  if (!isCustomChar) {
    ShouldMove = !ShouldMove;
    if (engine::Animator* a = enemyAnimator.Get()) a->SetBool("ShouldMove", ShouldMove);
    return;
  }
  if (ShouldMove) {
    ShouldMove = false;
    return;
  }
  if (!singing) PlayCustom("idle");
  ShouldMove = true;
}

void opponentAnimations::PlayAnimation(const std::string& animationName) {
  if (isCustomChar) {
    singing = true;
    PlayCustom(animationName);
  } else if (engine::Animator* a = enemyAnimator.Get()) {
    PlayFromFirstFrame(*a, "Enemy " + animationName);
  }
  StopAllRoutines();
  StartRoutine(BackToIdle());
}

engine::Routine opponentAnimations::BackToIdle() {
  co_await engine::WaitForSeconds{kReturnToIdleSeconds};
  if (isCustomChar) {
    singing = false;
    PlayCustom("idle");
  } else if (engine::Animator* a = enemyAnimator.Get()) {
    a->Play("Idle-Static");
  }
}

}  // namespace Gloamreel
