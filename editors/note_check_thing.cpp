/*
 * Each frame Update first handles the key's effect on the arrow and singer, then compares the step
 * of the note due with Songdata::barNumber. A match plays the note, a step already passed costs
 * health, and both move on through Advance. Begin has to run after notesToCheck is filled, since
 * it loads the first two steps from it.
 */
#include "editors/note_check_thing.h"

#include "core/songdata.h"
#include "engine/input/input.h"
#include "play/health_bar.h"

namespace Gloamreel {

void NoteCheckThing::Begin() {
  currentIndex = 0;
  currentNoteToCheck = notesToCheck.empty() ? -1.f : notesToCheck[0];
  nextNoteToCheck = notesToCheck.size() < 2 ? -1.f : notesToCheck[1];
}

// With steps 0, 4 and 8 and the first one due, a call makes 4 due and 8 next; another makes 8 due
// and -1 next.
void NoteCheckThing::Advance() {
  currentNoteToCheck = nextNoteToCheck;
  ++currentIndex;
  const std::size_t after = std::size_t(currentIndex) + 1;
  nextNoteToCheck = after < notesToCheck.size() ? notesToCheck[after] : -1.f;
}

engine::Routine NoteCheckThing::Unclick() {
  co_await engine::WaitForSeconds{0.1f};
  clicked = false;
}

engine::Routine NoteCheckThing::StopColliding() {
  co_await engine::WaitForSeconds{0.1f};
  colliding = false;
}

void NoteCheckThing::Update() {
  using engine::Input;
  engine::Animator* arrow = arrowAnimator.Get();
  engine::Animator* singer = bfAnimator.Get();
  if (Input::GetKeyDown(keyToCheck)) {
    clicked = true;
    // A second press within 0.1 s starts the time afresh; the first timer would otherwise clear
    // clicked too early.
    StopRoutine(unclick_);
    unclick_ = StartRoutine(Unclick());
  }
  if (Input::GetKeyUp(keyToCheck)) {
    if (arrow) arrow->SetFloat("Fuck", 0);
    if (singer) singer->SetBool("Singing", false);
  }
  // While colliding is set, a held key does not replace the hit value 2 with 1.
  if (Input::GetKey(keyToCheck) && clicked && !colliding)
    if (arrow) arrow->SetFloat("Fuck", 1);

  // The note due is played when the step counter reaches it, key or no key.
  const float step = static_cast<float>(Songdata::barNumber);
  if (currentNoteToCheck == step) {
    colliding = true;
    if (arrow) arrow->SetFloat("Fuck", 2);
    if (currentIndex >= 0 && currentIndex < int(notes.size()))
      if (engine::GameObject* note = notes[std::size_t(currentIndex)].Get()) engine::Destroy(note);
    if (singer) {
      singer->SetBool("Singing", true);
      singer->SetFloat("Blend", float(bfSingValue));
    }
    if (HealthBar* hb = healthBar.Get()) hb->AddHp();
    ++hits_;
    // A second note on the same step is not played in this pass; it waits for the next Update.
    Advance();
    StopRoutine(stopColliding_);
    stopColliding_ = StartRoutine(StopColliding());
  }
  // A note the counter went past (its object stays, for the miss detector).
  if (currentNoteToCheck < step && nextNoteToCheck != -1) {
    Advance();
    if (HealthBar* hb = healthBar.Get()) hb->SubtractHp();
    ++skipped_;
  }
}

}  // namespace Gloamreel
