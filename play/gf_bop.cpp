/*
 * Turns each song beat into one flip of an animator flag, listening only while the component is
 * enabled.
 */
#include "play/gf_bop.h"

#include "core/songdata.h"
#include "engine/scene/game_object.h"

namespace Gloamreel {

void GfBop::Start() {
  if (!gfAnimator) gfAnimator = GetComponent<engine::Animator>();
}

void GfBop::OnEnable() {
  beatHandler_ = Songdata::OnBeat.Subscribe(*this, [this] { BeatStuff(); });
}

void GfBop::OnDisable() {
  beatHandler_.Cancel();
}

void GfBop::BeatStuff() {
  // From the default false, the first beat sends true.
  isLeft = !isLeft;
  if (engine::Animator* a = gfAnimator.Get()) a->SetBool("IsLeft", isLeft);
}

}  // namespace Gloamreel
