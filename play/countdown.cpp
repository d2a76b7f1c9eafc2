#include "play/countdown.h"

#include "core/songdata.h"

namespace Gloamreel {
namespace {

void PlayIfSet(const engine::Ref<engine::AudioSource>& source) {
  if (engine::AudioSource* s = source.Get()) s->Play();
}

}  // namespace

void Countdown::CountdownStart() { StartRoutine(CountDown()); }

engine::Routine Countdown::CountDown() {
  // One beat of the chart's starting tempo between the steps; generation has set the clock.
  const float c = Songdata::crotchet;
  hasCoundDownStarted = true;
  if (countdown) countdown->SetBool("IsActive", true);
  PlayIfSet(three);
  co_await engine::WaitForSeconds{c};

  PlayIfSet(two);
  if (countdown) countdown->SetTrigger("Ready?");
  co_await engine::WaitForSeconds{c};

  PlayIfSet(one);
  if (countdown) countdown->SetTrigger("Set");
  co_await engine::WaitForSeconds{c};

  PlayIfSet(go);
  if (countdown) countdown->SetTrigger("Go");
  hasCountDownFinished = true;
  if (countdown) countdown->SetBool("IsActive", false);
}

}  // namespace Gloamreel
