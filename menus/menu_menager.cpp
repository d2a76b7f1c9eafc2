#include "menus/menu_menager.h"

#include <string>

#include "core/global_data_sfutt.h"
#include "core/songdata.h"
#include "engine/audio/audio.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/advert.h"
#include "engine/platform/log.h"
#include "engine/time/time.h"
#include "menus/main_menu.h"
#include "menus/quit_prompt.h"
#include "mods/mod_scan.h"
#include "core/settings_keys.h"
#include "play/player.h"

// State table (IsClicked clear):
//
//   currentMenu  shown                Return/Space            Escape        clickOk
//   0            title                LoadMainMenuFromStart   quit prompt   desableIntro
//   1            main menu, freeplay  nothing                 LoadMainMenu  LoadMainMenuFromStart
//   2            options              nothing                 LoadMainMenu  LoadMainMenu
//   3            story                nothing                 LoadMainMenu  LoadMainMenu
//
// A transition takes 2.2 s from the click (1.0 s of button animation, then the 1.2 s fade);
// going back takes 1.2 s.

namespace Gloamreel {

namespace keys = settings_keys;

void MenuMenager::Awake() {
  instance = this;
  if (backFromTool && isStartMenuActive) {
    backFromTool = false;
    SetActive(startMenu, false);
    SetActive(storymodeMenu, false);
    SetActive(freeplayMenu, false);
    SetActive(optionsMenu, false);
    SetActive(mainMenu, true);
    currentMenu = 1;
    if (MainMenu* main = mainMenuScript.Get()) main->OpenToolsList();
  } else if (isStartMenuActive) {
    // Back from a song: the menu the player came from is shown at once. The state follows the
    // menu shown, so that its keys (Escape back to the main menu) work as they do after a
    // transition.
    SetActive(startMenu, false);
    if (GlobalDataSfutt::isStoryMode) {
      SetActive(storymodeMenu, true);
      currentMenu = 3;
    } else {
      SetActive(freeplayMenu, true);
      currentMenu = 1;
    }
  } else {
    SetActive(startMenu, true);
    SetActive(storymodeMenu, false);
    SetActive(freeplayMenu, false);
    SetActive(optionsMenu, false);
    isStartMenuActive = true;
  }
}

void MenuMenager::Start() {
  Songdata::Initialize(102);
  LoadSettings();
  if (GlobalDataSfutt::hasLoadedMods) return;
  // The scan and the gathering of the mods' characters run together, once per process: the
  // scan sets the flag that would otherwise keep the characters from being gathered. The mod
  // list's rescan button runs both again.
  LoadMods();
}

void MenuMenager::LoadMods() { ModScan::ScanAndInstall(); }

void MenuMenager::ApplySettings() {
  using engine::KeyCode;
  using engine::Settings;
  Player::leftArrowKey = KeyCode(Settings::GetInt(keys::kLeft.key, keys::kLeft.intDefault));
  Player::downArrowKey = KeyCode(Settings::GetInt(keys::kDown.key, keys::kDown.intDefault));
  Player::upArrowKey = KeyCode(Settings::GetInt(keys::kUp.key, keys::kUp.intDefault));
  Player::rightArrowKey = KeyCode(Settings::GetInt(keys::kRight.key, keys::kRight.intDefault));
  Player::secLeftArrowKey = KeyCode(Settings::GetInt(keys::kSecLeft.key, keys::kSecLeft.intDefault));
  Player::secDownArrowKey = KeyCode(Settings::GetInt(keys::kSecDown.key, keys::kSecDown.intDefault));
  Player::secUpArrowKey = KeyCode(Settings::GetInt(keys::kSecUp.key, keys::kSecUp.intDefault));
  Player::secRightArrowKey = KeyCode(Settings::GetInt(keys::kSecRight.key, keys::kSecRight.intDefault));
  engine::AudioListener::SetVolume(Settings::GetFloat(keys::kVolume.key, keys::kVolume.floatDefault));
  GlobalDataSfutt::ghostTapping = intToBool(Settings::GetInt(keys::kGhostTapping.key, keys::kGhostTapping.intDefault));
  GlobalDataSfutt::overrideStage =
      intToBool(Settings::GetInt(keys::kOverrideStage.key, keys::kOverrideStage.intDefault));
}

void MenuMenager::Update() {
  if (KeysTaken()) return;
  using engine::Input;
  using engine::KeyCode;
  if ((Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space)) && currentMenu == 0 && !IsClicked)
    StartRoutine(LoadMainMenuFromStart());
  if (Input::GetKeyDown(KeyCode::Escape) && (currentMenu == 2 || currentMenu == 1 || currentMenu == 3) &&
      !IsClicked)
    StartRoutine(LoadMainMenu());
  // On the title, Escape asks whether to quit the game (a desktop addition).
  if (Input::GetKeyDown(KeyCode::Escape) && currentMenu == 0 && !IsClicked)
    if (QuitPrompt* prompt = quitPrompt.Get()) prompt->Ask();
}

void MenuMenager::clickOk() {
  engine::Log::Info("clicked ok " + std::to_string(currentMenu));
  // Each routine sets IsClicked in its first step, so at most one of these starts.
  if (currentMenu == 0 && !IsClicked) StartRoutine(desableIntro());
  else if (currentMenu == 1 && !IsClicked) StartRoutine(LoadMainMenuFromStart());
  else if ((currentMenu == 2 || currentMenu == 3) && !IsClicked) StartRoutine(LoadMainMenu());
  if (song) Songdata::SetSongTime(*song);
}

void MenuMenager::clickBack() { StartRoutine(LoadMainMenu()); }

void MenuMenager::StartCorutines(int corutine) {
  switch (corutine) {
    case 0: StartRoutine(LoadStoryModeMenu()); break;
    case 1: StartRoutine(LoadFreeplayMenu()); break;
    case 2: StartRoutine(LoadOptionsMenu()); break;
    default: break;
  }
}

engine::Routine MenuMenager::desableIntro() {
  IsClicked = true;
  Play(selectSound);
  co_await engine::WaitForSeconds{0.5f};
  IsClicked = false;
  if (startMenu) {
    for (const auto& child : startMenu->children())
      if (child->name() == "Intro text") child->SetActive(false);
  }
  currentMenu = 1;
}

engine::Routine MenuMenager::LoadMainMenuFromStart() {
  IsClicked = true;
  Play(selectSound);
  if (startText) startText->SetBool("Pressed", true);
  co_await engine::WaitForSeconds{1.0f};
  StartFade();
  co_await engine::WaitForSeconds{1.2f};
  IsClicked = false;
  SetActive(startMenu, false);
  isStartMenuActive = true;
  SetActive(mainMenu, true);
  currentMenu = 1;
}

engine::Routine MenuMenager::LoadMainMenu() {
  Player::demoMode = false;
  IsClicked = true;
  Play(backSound);
  StartFade();
  co_await engine::WaitForSeconds{1.2f};
  IsClicked = false;
  SetActive(optionsMenu, false);
  SetActive(freeplayMenu, false);
  SetActive(storymodeMenu, false);
  SetActive(mainMenu, true);
  currentMenu = 1;
}

engine::Routine MenuMenager::LoadFreeplayMenu() {
  IsClicked = true;
  Play(selectSound);
  if (freeplayButton) freeplayButton->SetTrigger("Clicked");
  if (background) background->SetTrigger("Click");
  co_await engine::WaitForSeconds{1.0f};
  StartFade();
  currentMenu = 1;
  co_await engine::WaitForSeconds{1.2f};
  IsClicked = false;
  SetActive(mainMenu, false);
  SetActive(storymodeMenu, false);
  SetActive(freeplayMenu, true);
  if (mainMenuScript) mainMenuScript->selectedMenu = 0;
}

engine::Routine MenuMenager::LoadStoryModeMenu() {
  IsClicked = true;
  Play(selectSound);
  if (storyButton) storyButton->SetTrigger("Clicked");
  if (background) background->SetTrigger("Click");
  co_await engine::WaitForSeconds{1.0f};
  StartFade();
  currentMenu = 3;
  co_await engine::WaitForSeconds{1.2f};
  SetActive(mainMenu, false);
  SetActive(storymodeMenu, true);
  if (mainMenuScript) mainMenuScript->selectedMenu = 1;
  IsClicked = false;
}

engine::Routine MenuMenager::LoadOptionsMenu() {
  IsClicked = true;
  Play(selectSound);
  if (optionsButton) optionsButton->SetTrigger("Clicked");
  if (background) background->SetTrigger("Click");
  co_await engine::WaitForSeconds{1.0f};
  StartFade();
  currentMenu = 2;
  co_await engine::WaitForSeconds{1.2f};
  SetActive(optionsMenu, true);
  SetActive(mainMenu, false);
  if (mainMenuScript) mainMenuScript->selectedMenu = 0;
  IsClicked = false;
}

void MenuMenager::StartFade() {
  if (!blackFade) return;
  blackFade->gameObject().SetActive(true);
  blackFade->SetTrigger("Transition");
}

void MenuMenager::Play(const engine::Ref<engine::AudioSource>& source) {
  if (source) source->Play();
}

void MenuMenager::SetActive(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

void MenuMenager::TakeKeys(engine::Component* owner) { keyOwner_ = owner; }

void MenuMenager::ReleaseKeys(engine::Component* owner) {
  if (keyOwner_.Get() != owner) return;
  keyOwner_.Reset();
  keysReleasedFrame_ = engine::Time::frameCount();
}

bool MenuMenager::KeysTaken() {
  // Nothing of the menus can be seen under an advert card.
  if (engine::Adverts::showing()) return true;
  engine::Component* owner = keyOwner_.Get();
  if (owner && engine::ComponentCalls::IsLive(*owner)) return true;
  return keysReleasedFrame_ == engine::Time::frameCount();
}

void MenuMenager::ResetAll() {
  isStartMenuActive = false;
  backFromTool = false;
  instance.Reset();
  keyOwner_.Reset();
  keysReleasedFrame_ = -1;
}

}  // namespace Gloamreel
