/*
 * Turns key presses into changes of selectedItem and scrolls the list to follow. Update reads the
 * arrows, Move shifts the index and starts a Scroll routine, and the end checks then pull the
 * index back into range. Confirming goes through btnId, which PauseItem writes, so ClickOk acts on
 * the last reported item rather than on selectedItem.
 */
#include "play/pause_screen.h"

#include "engine/input/input.h"
#include "engine/platform/advert.h"
#include "play/load_song.h"
#include "play/pause_item.h"
#include "play/song_caption.h"

namespace Gloamreel {

using engine::Input;
using engine::KeyCode;

void PauseScreen::Start() {
  if (!layoutGroup && contents) layoutGroup = contents->GetComponent<engine::VerticalLayoutGroup>();
  lenght = int(items.size());
  if (SongText) SongText->text = SongCaption();
  if (ModeText) ModeText->text = ModeCaption();
}

void PauseScreen::OnEnable() { engine::Adverts::ShowInterstitial(); }

void PauseScreen::Update() {
  if (engine::VerticalLayoutGroup* g = layoutGroup.Get()) g->LayoutNow();

  if (Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::GamepadDpadUp)) ClickUp();
  if (Input::GetKeyDown(KeyCode::DownArrow) || Input::GetKeyDown(KeyCode::GamepadDpadDown)) ClickDown();

  // Past either end: round to the other, and the list scrolls the whole way back.
  if (selectedItem > lenght - 1) {
    selectedItem = 0;
    // Adds to the scroll Move already started: with 3 items, going down from the last gives -208 +
    // 624 = +416 units, two items back to the first.
    StartRoutine(Scroll(3));
  }
  if (selectedItem < 0) {
    selectedItem = lenght - 1;
    StartRoutine(Scroll(2));
  }

  if (Input::GetKeyDown(KeyCode::Space) || Input::GetKeyDown(KeyCode::GamepadA)) ClickOk();
}

void PauseScreen::Move(int by, int operation) {
  selectedItem += by;
  if (engine::AudioSource* s = scrollSound.Get()) s->Play();
  StartRoutine(Scroll(operation));
}

void PauseScreen::ClickUp() { Move(-1, 0); }
void PauseScreen::ClickDown() { Move(+1, 1); }

engine::Routine PauseScreen::Scroll(int operation) {
  int delta = 0;
  switch (operation) {
    case 0: delta = kScrollUnits; break;
    case 1: delta = -kScrollUnits; break;
    case 2: delta = -kScrollUnits * lenght; break;
    case 3: delta = kScrollUnits * lenght; break;
    default: co_return;
  }
  for (int step = 0; step < kScrollSteps; ++step) {
    // The first step moves without waiting, so 26 steps take 25 waits.
    if (step > 0) co_await engine::WaitForSeconds{kScrollStepSeconds};
    // Added rather than set, so scrolls that overlap sum up instead of overwriting each other.
    if (engine::VerticalLayoutGroup* g = layoutGroup.Get()) g->padding.top += delta;
  }
}

void PauseScreen::ClickOk() {
  LoadSong* song = LoadSong::instance.Get();
  if (!song) return;
  switch (btnId) {
    case 0:
      song->ContinueSong();
      break;
    case 1:
      song->RestartSong();
      if (blackFade) blackFade->SetTrigger("Change");
      break;
    case 2:
      song->QuitSong();
      if (blackFade) blackFade->SetTrigger("Change");
      break;
    default:
      break;
  }
}

}  // namespace Gloamreel
