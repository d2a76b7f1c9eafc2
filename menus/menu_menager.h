#pragma once
// MenuMenager: the controller of the menu scene. It decides which of the five menus (title,
// main menu, story, freeplay, options) is shown, runs the timed transitions between them (a
// button animation, a black fade, then the switch), sets the menu's beat clock to 102 beats
// per minute, applies the stored settings, and on its first start in a process scans the mods
// and gathers their characters.
//
// States (currentMenu): 0 title, 1 main menu (also while freeplay is shown), 2 options,
// 3 story. IsClicked is set while a transition runs and keeps another from starting (except
// clickBack, which always starts the way back). Escape on the title asks whether to quit.
#include <cstdint>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/time/routine.h"

namespace Gloamreel {

class MainMenu;
class QuitPrompt;

class MenuMenager : public engine::Component {
 public:
  // Which menu the keys and the OK button act on (the scene sets the first value: 0).
  int currentMenu = 0;
  engine::Ref<engine::Animator> startText;  // the title's prompt; bool "Pressed"
  engine::Ref<engine::Animator> whiteFade;  // kept for the scene; the title's intro uses it
  engine::Ref<engine::Animator> blackFade;  // the full-screen fade; trigger "Transition"
  engine::Ref<engine::Animator> background;  // main-menu flash; trigger "Click"
  engine::Ref<engine::Animator> storyButton, freeplayButton, optionsButton;  // trigger "Clicked"
  engine::Ref<engine::GameObject> startMenu;  // the title; has a child named "Intro text"
  engine::Ref<engine::GameObject> storymodeMenu, mainMenu, optionsMenu, freeplayMenu;
  engine::Ref<MainMenu> mainMenuScript;
  engine::Ref<engine::AudioSource> selectSound, backSound;
  engine::Ref<engine::AudioSource> song;  // the menu music
  engine::Ref<QuitPrompt> quitPrompt;     // the title's Escape asks through it
  // Set once the title has been passed in this process: later visits skip it.
  static inline bool isStartMenuActive = false;
  // Set by a tool (an editor, the lane-array player) going back to the menu: the next visit
  // shows the main menu with the tools list open, where the player came from, instead of the
  // menu a song returns to.
  static inline bool backFromTool = false;
  bool IsClicked = false;

  static inline engine::Ref<MenuMenager> instance;

  // The scene's OK button: what it does depends on currentMenu (see the state table in the
  // source). It also advances the menu's beat clock from the music.
  void clickOk();
  // Back to the main menu, even during a transition.
  void clickBack();
  // 0 story, 1 freeplay, 2 options; anything else does nothing.
  void StartCorutines(int corutine);

  // Applies the stored key bindings, volume, ghost tapping and stage override to the game (what
  // the scene does when it starts; the controls panel calls it after every change).
  static void ApplySettings();

  // A panel that reads the keys itself (the tools list, a key being rebound) takes them: while
  // it is open, and for the rest of the frame in which it closed, the menus ignore their keys.
  // So they do while an advert card covers the screen.
  static void TakeKeys(engine::Component* owner);
  static void ReleaseKeys(engine::Component* owner);
  static bool KeysTaken();

  // Back to the values of a fresh process (tests).
  static void ResetAll();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Routine desableIntro();
  engine::Routine LoadMainMenuFromStart();
  engine::Routine LoadMainMenu();
  engine::Routine LoadFreeplayMenu();
  engine::Routine LoadStoryModeMenu();
  engine::Routine LoadOptionsMenu();

  void LoadSettings() { ApplySettings(); }
  // The mod scan: every mods root, into GlobalDataSfutt::mods, the song catalogue and the
  // custom characters (mods/mod_scan.h).
  void LoadMods();
  static bool intToBool(int value) { return value != 0; }
  void StartFade();
  static void Play(const engine::Ref<engine::AudioSource>& source);
  static void SetActive(const engine::Ref<engine::GameObject>& go, bool on);

  static inline engine::Ref<engine::Component> keyOwner_;
  static inline std::int64_t keysReleasedFrame_ = -1;
};

}  // namespace Gloamreel
