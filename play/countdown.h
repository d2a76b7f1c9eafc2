#pragma once
// Countdown: the three-two-one-go before the music. The play-scene controller calls
// CountdownStart and starts the music four beats later; the countdown's own routine sounds one
// voice line per beat and drives the countdown pictures' animator, so "go" sounds three beats
// after the start, one beat before the music. The scene object carrying it is named "3-2-1-Go"
// (GoUp looks it up by that name).
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace Gloamreel {

class GoUp;

class Countdown : public engine::Component {
 public:
  static constexpr const char* kObjectName = "3-2-1-Go";

  bool hasCoundDownStarted = false;
  bool hasCountDownFinished = false;

  // Wired by the scene: the four voice lines and the pictures' animator (parameter "IsActive",
  // triggers "Ready?", "Set" and "Go"). Any of them may be missing; the timing stays the same.
  engine::Ref<engine::AudioSource> three, two, one, go;
  engine::Ref<engine::Animator> countdown;
  engine::Ref<GoUp> notes;  // declared for the lane-array player's scene; nothing reads it

  // Runs the countdown routine on this component (once per play-scene load).
  void CountdownStart();

 private:
  engine::Routine CountDown();
};

}  // namespace Gloamreel
