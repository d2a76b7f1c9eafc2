#pragma once
// MainMenu: the three-entry main menu (0 story, 1 freeplay, 2 options). Up and Down move the
// highlight round the three entries, Return opens the highlighted one through the menu
// controller. Each time the menu is shown an interstitial advert is asked for.
//
// Beyond the three entries: T opens the tools list (the editors and the lane-array player), M
// the mod list, and the mouse can point at an entry to highlight it and click it to open it.
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

class MenuMenager;

class MainMenu : public engine::Component {
 public:
  static constexpr int kEntries = 3;

  engine::Ref<MenuMenager> menuMenager;
  // Bool "isSelected" marks the highlighted entry.
  engine::Ref<engine::Animator> storyButton, freeplayButton, optionsButton;
  // Int "SelectedMenu" = the highlighted entry.
  engine::Ref<engine::Animator> bgAnimator;
  engine::Ref<engine::AudioSource> scrollMenu;
  engine::Ref<engine::AudioSource> selectMenu;  // kept for the scene; never played
  int selectedMenu = 0;
  // The tools list's panel (switched on by T; it switches itself off), and the mod list's (M).
  engine::Ref<engine::GameObject> toolsList;
  engine::Ref<engine::GameObject> modsList;

  void clickOk();
  void clickUp();
  void clickDown();
  // The pointer rests on an entry: it becomes the highlighted one.
  void PointAt(int entry);
  void OpenToolsList();
  void OpenModsList();
  // Bool "isSelected" on the highlighted entry's button only.
  void CheckMenuState();

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  void Scroll(int by);
};

// On each main-menu button: the pointer highlights the entry, a click opens it.
class MainMenuEntry : public engine::Component {
 public:
  engine::Ref<MainMenu> mainMenu;
  int entry = 0;

 protected:
  void OnPointerEnter(engine::PointerEventData&) override;
  void OnPointerClick(engine::PointerEventData&) override;
};

}  // namespace Gloamreel
