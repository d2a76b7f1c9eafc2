#pragma once
// NoteCheckThing: one checker per lane of the lane-array player. It plays the lane's notes as
// the beat clock's step counter reaches them: the lane's arrow shows a hit, the singer sings
// the lane's pose, the note goes and the health bar rises. A note whose step passed without a
// hit (the counter skipped it) costs health. The lane's key only shows the arrow pressed.
//
// The arrow's animator float "Fuck" is 0 idle, 1 pressed, 2 hit; the singer's has the bool
// "Singing" and the float "Blend" (the pose).
#include <vector>

#include "engine/anim/animator.h"
#include "engine/input/key_code.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace Gloamreel {

class HealthBar;

class NoteCheckThing : public engine::Component {
 public:
  engine::KeyCode keyToCheck = engine::KeyCode::None;
  engine::Ref<engine::Animator> arrowAnimator;
  engine::Ref<engine::Animator> bfAnimator;
  int bfSingValue = 0;
  engine::Ref<HealthBar> healthBar;

  // Parallel, in play order: each note's object and its step number.
  std::vector<engine::Ref<engine::GameObject>> notes;
  std::vector<float> notesToCheck;
  int currentIndex = 0;
  float currentNoteToCheck = -1;  // the step of the note due
  float nextNoteToCheck = -1;     // the step of the one after it; -1 when there is none
  bool clicked = false;           // for 0.1 s after the key went down
  bool colliding = false;         // for 0.1 s after a hit

  // Takes the first two steps of `notesToCheck` as the notes due (-1 where there are none).
  void Begin();
  // Notes hit and skipped so far.
  int hits() const { return hits_; }
  int skipped() const { return skipped_; }

 protected:
  void Update() override;

 private:
  void Advance();
  engine::Routine Unclick();
  engine::Routine StopColliding();
  engine::RoutineHandle unclick_, stopColliding_;
  int hits_ = 0, skipped_ = 0;
};

}  // namespace Gloamreel
