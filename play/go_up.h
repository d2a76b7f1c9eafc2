#pragma once
// GoUp: waits for the countdown, then carries its object steadily upwards (the lane-array
// player's note row and hold pieces). Each frame after "go" it asks for a tween of +10 units
// over half a step, so the object climbs at 20 units per step for as long as it lives.
//
// With `followSongClock` set it climbs `unitsPerStep` for every step the beat clock's song
// position moves on from where it was when the climb began, instead: locked to the music, so
// that what rises with it meets its mark on the very step it is due.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class Countdown;

class GoUp : public engine::Component {
 public:
  // Found by name ("3-2-1-Go") when the component starts.
  engine::Ref<Countdown> countdown;
  bool followSongClock = false;
  float unitsPerStep = 20;

 protected:
  void Start() override;
  void Update() override;

 private:
  bool climbing_ = false;
  float startY_ = 0, startSeconds_ = 0;
};

}  // namespace Gloamreel
