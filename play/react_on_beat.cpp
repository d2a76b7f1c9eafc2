#include "play/react_on_beat.h"

#include "core/songdata.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {

void ReactOnBeat::Start() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (beatnumber == 0) beatnumber = 1;
}

void ReactOnBeat::OnEnable() {
  beatHandler_ = Songdata::OnBeat.Subscribe(*this, [this] { BeatStuff(); });
}

void ReactOnBeat::OnDisable() {
  beatHandler_.Cancel();
}

void ReactOnBeat::BeatStuff() {
  // A beat can come before Start on the frame the object appears: 0 counts as every beat then too.
  const int every = beatnumber == 0 ? 1 : beatnumber;
  if (Songdata::beatNumber % every != 0) return;
  // From its start each time, so a bop that has played out (and stays on its last frame)
  // bops again.
  if (engine::Animator* a = animator.Get()) a->Play(animationName, -1, 0.f);
}

}  // namespace Gloamreel
