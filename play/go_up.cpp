/*
 * Raises its object once the countdown has finished, in one of two ways: by requesting a tween
 * each frame, or by computing the height directly from the song position.
 */
#include "play/go_up.h"

#include "core/songdata.h"
#include "engine/anim/tween.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "play/countdown.h"

namespace Gloamreel {

void GoUp::Start() {
  engine::GameObject* go = engine::GameObject::Find(Countdown::kObjectName);
  countdown = go ? go->GetComponent<Countdown>() : nullptr;
  if (!countdown)
    engine::Log::Warning(std::string("GoUp on \"") + name() + "\" found no countdown named \"" +
                         Countdown::kObjectName + "\"; it will not move");
}

void GoUp::Update() {
  Countdown* c = countdown.Get();
  if (!c || !c->hasCountDownFinished) return;
  if (followSongClock) {
    if (!climbing_) {
      climbing_ = true;
      startY_ = transform().position().y;
      startSeconds_ = Songdata::songPosition;
    }
    // Guards the division below; the object stays put while there is no step length.
    if (Songdata::stepCrotchet <= 0) return;
    engine::Vector3 p = transform().position();
    // Measured from the start values, so frame errors do not add up: 20 units per step, 0.1 s
    // steps and 0.25 s elapsed give startY_ + 50.
    p.y = startY_ + unitsPerStep * (Songdata::songPosition - startSeconds_) / Songdata::stepCrotchet;
    transform().SetPosition(p);
    return;
  }
  const float y = transform().position().y;
  engine::Tween::MoveY(&gameObject(), y + 10.f, 0.5f * Songdata::stepCrotchet);
}

}  // namespace Gloamreel
