/*
 * Drives one opponent in either of two ways, chosen by Initialize: through its Animator, or
 * through the shared AnimationSystem for a custom character. Beats arrive through a subscription
 * that lasts while the component is enabled, and sings through PlayAnimation, which also starts
 * the timed return to idle. Custom playback looks first in placed_, the shifted frames that
 * Initialize prepares, and otherwise plays the animation by name.
 */
#include "play/opponent_animations.h"

#include <cmath>

#include "core/global_data_sfutt.h"
#include "core/songdata.h"
#include "core/vantry_character.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "play/animation_system.h"
#include "play/bf_animations.h"

namespace Gloamreel {

void opponentAnimations::TakeOwnParts() {
  // Runs from both Start and Initialize, so either may come first; references that are already set
  // are kept.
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
  // PlayCustom prefers these frames, so any left from an earlier character would be shown for the
  // new one.
  placed_.clear();
  if (customChar) {
    if (engine::Animator* a = enemyAnimator.Get()) a->SetEnabled(false);
    currentChar = character;
    isCustomChar = true;
    PlaceFrames();
  } else {
    if (engine::Animator* a = enemyAnimator.Get()) a->SetEnabled(true);
    isCustomChar = false;
  }
}

void opponentAnimations::PlaceFrames() {
  const auto& list = GlobalDataSfutt::customCharacters;
  if (currentChar < 0 || currentChar >= int(list.size()) || !list[std::size_t(currentChar)]) return;
  const VantryCharacter& c = *list[std::size_t(currentChar)];
  for (const auto& [anim, points] : c.piviots) {
    const auto* frames = AnimationSystem::FramesOf(anim, currentChar);
    if (!frames) continue;
    std::vector<std::shared_ptr<engine::Sprite>> placed = *frames;
    bool moved = false;
    for (std::size_t i = 0; i < placed.size() && i < points.size(); ++i) {
      const SerializableVector2 p = points[i];
      const engine::Sprite* f = placed[i].get();
      if (!f || (p.x == 0 && p.y == 0) || !std::isfinite(p.x) || !std::isfinite(p.y)) continue;
      const engine::Rect r = f->rect();
      if (!(r.width > 0) || !(r.height > 0)) continue;
      // Moving the frame by p is moving its pivot by -p (in the frame's own pixels).
      const engine::Vector2 pivot{f->pivot().x - p.x * f->pixelsPerUnit() / r.width,
                                  f->pivot().y - p.y * f->pixelsPerUnit() / r.height};
      // The pivot is a fraction of the frame's size. An offset of 0.5 units at 100 pixels per unit
      // is 50 pixels, a quarter of a frame 200 wide, so a pivot x of 0.5 becomes 0.25 and the
      // picture moves right.
      placed[i] = engine::Sprite::Create(f->texture(), r, pivot, f->pixelsPerUnit(), f->name());
      moved = true;
    }
    if (moved) placed_[anim] = std::move(placed);
  }
}

const std::vector<std::shared_ptr<engine::Sprite>>* opponentAnimations::PlacedFrames(const std::string& animName) const {
  auto it = placed_.find(animName);
  return it == placed_.end() ? nullptr : &it->second;
}

void opponentAnimations::PlayCustom(const std::string& animName) {
  AnimationSystem* player = AnimationSystem::instance.Get();
  if (!player) {
    engine::Log::Warning("The custom opponent cannot play \"" + animName + "\": the scene has no frame player");
    return;
  }
  if (const auto* placed = PlacedFrames(animName)) player->Play(spriteRenderer.Get(), *placed, /*shouldLoop=*/false);
  else player->Play(spriteRenderer.Get(), animName, currentChar, /*shouldLoop=*/false);
}

void opponentAnimations::BeatStuff() {
  if (!isCustomChar) {
    ShouldMove = !ShouldMove;
    if (engine::Animator* a = enemyAnimator.Get()) a->SetBool("ShouldMove", ShouldMove);
    return;
  }
  // ShouldMove serves as a beat divider here: starting from true, the first beat only clears it
  // and the second plays idle. It keeps flipping during a sing, so idle resumes on the same
  // alternate beats.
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
  // Cancelling the pending return restarts the countdown: sings at 0 and 0.3 s lead to idle at 0.7
  // s, instead of the second being cut off at 0.4 s.
  StopAllRoutines();
  StartRoutine(BackToIdle());
}

engine::Routine opponentAnimations::BackToIdle() {
  co_await engine::WaitForSeconds{kReturnToIdleSeconds};
  // The mode is read after the wait, so an Initialize call in the meantime decides which idle is
  // played.
  if (isCustomChar) {
    singing = false;
    PlayCustom("idle");
  } else if (engine::Animator* a = enemyAnimator.Get()) {
    a->Play("Idle-Static");
  }
}

}  // namespace Gloamreel
