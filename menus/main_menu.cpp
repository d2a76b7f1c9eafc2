/*
 * Turns keys, buttons and the pointer into one highlighted index, selectedMenu, and hands it to
 * MenuMenager to open. Update wraps the index and passes it to the animators each frame, so the
 * other methods need only change the number.
 */
#include "menus/main_menu.h"

#include "engine/input/input.h"
#include "engine/platform/advert.h"
#include "engine/ui/pointer_event.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

void MainMenu::OnEnable() { engine::Adverts::ShowInterstitial(); }

void MainMenu::Update() {
  using engine::Input;
  using engine::KeyCode;
  const bool keys = !MenuMenager::KeysTaken();
  if (keys && Input::GetKeyDown(KeyCode::DownArrow)) Scroll(+1);
  if (keys && Input::GetKeyDown(KeyCode::UpArrow)) Scroll(-1);
  // Wraps before the animators read the index: 3 becomes 0 and -1 becomes 2. If clickOk comes
  // before this, StartCorutines ignores such a value.
  if (selectedMenu > kEntries - 1) selectedMenu = 0;
  if (selectedMenu < 0) selectedMenu = kEntries - 1;
  if (bgAnimator) bgAnimator->SetInteger("SelectedMenu", selectedMenu);
  CheckMenuState();
  // IsClicked is set while a transition runs, so a second Return can't start another one.
  if (keys && Input::GetKeyDown(KeyCode::Return) && menuMenager && !menuMenager->IsClicked)
    menuMenager->StartCorutines(selectedMenu);
  if (keys && Input::GetKeyDown(KeyCode::T) && menuMenager && !menuMenager->IsClicked) OpenToolsList();
  else if (keys && Input::GetKeyDown(KeyCode::M) && menuMenager && !menuMenager->IsClicked) OpenModsList();
}

void MainMenu::CheckMenuState() {
  if (storyButton) storyButton->SetBool("isSelected", selectedMenu == 0);
  if (freeplayButton) freeplayButton->SetBool("isSelected", selectedMenu == 1);
  if (optionsButton) optionsButton->SetBool("isSelected", selectedMenu == 2);
}

void MainMenu::clickOk() {
  if (menuMenager && !menuMenager->IsClicked) menuMenager->StartCorutines(selectedMenu);
}

// The wrap round the three entries happens on the next frame.
void MainMenu::clickUp() { Scroll(-1); }
void MainMenu::clickDown() { Scroll(+1); }

void MainMenu::Scroll(int by) {
  selectedMenu += by;
  if (scrollMenu) scrollMenu->Play();
}

// Pointing at the entry already highlighted returns early, so the scroll sound isn't repeated.
// During a transition the highlight stays put.
void MainMenu::PointAt(int entry) {
  if (entry < 0 || entry >= kEntries || entry == selectedMenu) return;
  if (menuMenager && menuMenager->IsClicked) return;
  selectedMenu = entry;
  if (scrollMenu) scrollMenu->Play();
}

void MainMenu::OpenToolsList() {
  if (toolsList) toolsList->SetActive(true);
}

void MainMenu::OpenModsList() {
  if (modsList) modsList->SetActive(true);
}

void MainMenuEntry::OnPointerEnter(engine::PointerEventData&) {
  if (mainMenu && !MenuMenager::KeysTaken()) mainMenu->PointAt(entry);
}

void MainMenuEntry::OnPointerClick(engine::PointerEventData&) {
  if (!mainMenu || MenuMenager::KeysTaken()) return;
  // The highlight has to move first, because clickOk opens whatever selectedMenu holds.
  mainMenu->PointAt(entry);
  mainMenu->clickOk();
}

}  // namespace Gloamreel
