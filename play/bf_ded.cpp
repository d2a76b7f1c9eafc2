/*
 * Runs the screen that offers a retry, the menu or a skip played by the bot. Start lowers
 * weekDead, the counter that decides whether the skip is open. Keys and buttons all end in
 * Confirm, the one routine that plays the confirmation and the transition and then loads the
 * scene; the skip gets there only through the rewarded advert's callback.
 */
#include "play/bf_ded.h"

#include <string>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/songdata.h"
#include "engine/input/input.h"
#include "engine/platform/advert.h"
#include "engine/platform/log.h"
#include "engine/scene/scene.h"
#include "play/player.h"
#include "play/song_caption.h"

namespace Gloamreel {

using engine::Input;
using engine::KeyCode;

void BfDed::Start() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (transition) transitionAnim = transition->GetComponentInChildren<engine::Animator>(true);

  // Lowered before it is shown and tested: a counter of 3 shows 2 tries, and a counter of 1
  // reaches 0 and opens the skip on this visit.
  GlobalDataSfutt::weekDead -= 1;
  if (deadText) deadText->text = "Skip By Bot After : " + std::to_string(GlobalDataSfutt::weekDead) + " Tries";
  if (GlobalDataSfutt::weekDead < 1) {
    // Skipping is allowed now.
    if (deadText) deadText->gameObject().SetActive(false);
    if (lockSkipe) lockSkipe->SetActive(false);
  }
  if (SongText) SongText->text = SongCaption();
  if (ModeText) ModeText->text = ModeCaption();
  engine::Adverts::ShowInterstitial();
}

void BfDed::Update() {
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::GamepadStart) ||
      Input::GetKeyDown(KeyCode::GamepadA))
    retryBtn();
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::GamepadB)) backBtn();
}

// Answers true only for the name it handles.
bool BfDed::OnMessage(std::string_view name) {
  if (name == "PlayMusic") {
    PlayMusic();
    return true;
  }
  return false;
}

void BfDed::PlayMusic() {
  if (engine::AudioSource* m = dedMusic.Get()) m->Play();
}

void BfDed::retryBtn() { StartRoutine(Confirm(Choice::Retry)); }
void BfDed::backBtn() { StartRoutine(Confirm(Choice::Menu)); }

void BfDed::skipeBtn() {
  // The lock stays on the button while the skip is not allowed: a press then does nothing.
  if (GlobalDataSfutt::weekDead >= 1) return;
  // The callback may run after this screen is gone, so it holds a Ref instead of `this` and does
  // nothing once that is null.
  engine::Ref<BfDed> self = this;
  engine::Adverts::ShowRewarded([self] {
    if (BfDed* screen = self.Get()) screen->StartRoutine(screen->Confirm(Choice::Skip));
  });
}

engine::Routine BfDed::Confirm(Choice choice) {
  if (engine::Animator* a = animator.Get()) a->Play("Bf-Ded-Press");
  // The music's own source is reused for the confirmation sound, so the music ends here.
  if (engine::AudioSource* m = dedMusic.Get()) {
    m->Stop();
    m->SetClip(selectSound);
    m->Play();
  }
  // One second for the press and one for the transition: the scene loads about two seconds after
  // the choice.
  co_await engine::WaitForSeconds{1.f};
  if (engine::GameObject* t = transition.Get()) t->SetActive(true);
  if (engine::Animator* a = transitionAnim.Get()) a->SetTrigger("Change");
  co_await engine::WaitForSeconds{1.f};
  switch (choice) {
    case Choice::Retry:
      Songdata::ResetThings();
      engine::SceneManager::LoadScene(kPlayScene);
      break;
    case Choice::Menu:
      engine::SceneManager::LoadScene(kMenuScene);
      break;
    case Choice::Skip:
      // Set before the load so that the play scene already finds it on.
      Player::demoMode = true;
      Songdata::ResetThings();
      engine::SceneManager::LoadScene(kPlayScene);
      break;
  }
}

}  // namespace Gloamreel
