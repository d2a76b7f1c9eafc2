/*
 * Runs one song entry of the freeplay list: it grows while selected and starts its song on Return,
 * on a set isOkSlicked or on a click. Start looks up the menu whose selection Update compares with
 * this id. Either way in ends in ActuallyLoadSong, which leaves the choice in GlobalDataSfutt
 * before loading the play scene.
 */
#include "menus/freeplay_item.h"

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/songdata.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/pointer_event.h"
#include "menus/freeplay_menu.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

void freeplayItem::Start() {
  if (engine::GameObject* menu = engine::GameObject::Find("FreeplayMenu")) freeplay = menu->GetComponent<FreeplayMenu>();
  text = GetComponent<engine::Text>();
  if (text) fontSize = float(text->fontSize);
}

void freeplayItem::Update() {
  if (!freeplay) return;
  const bool selected = id == freeplay->selectedItem;
  // Worked out from the size saved in Start, so the growth does not build up frame after frame.
  if (text) text->fontSize = int(selected ? 1.5f * fontSize : fontSize);
  const bool returnDown = engine::Input::GetKeyDown(engine::KeyCode::Return) && !MenuMenager::KeysTaken();
  if (selected && (returnDown || isOkSlicked)) {
    isOkSlicked = false;
    StartRoutine(ActuallyLoadSong(songName));
  }
}

void freeplayItem::OnPointerClick(engine::PointerEventData&) {
  if (!MenuMenager::KeysTaken()) LoadSong(text.Get());
}

void freeplayItem::LoadSong(engine::Text* widget) {
  if (widget) StartRoutine(ActuallyLoadSong(widget->text));
}

engine::Routine freeplayItem::ActuallyLoadSong(std::string name) {
  if (freeplay && freeplay->blackFade) {
    freeplay->blackFade->gameObject().SetActive(true);
    freeplay->blackFade->SetTrigger("Transition");
  }
  GlobalDataSfutt::isStoryMode = false;
  if (freeplay) GlobalDataSfutt::selectedDifficulty = static_cast<Diffuculty>(freeplay->selectedDifficulty);
  GlobalDataSfutt::songPath = songPath;
  // Gives the fade time to play; name is held by value, so it lasts across the wait.
  co_await engine::WaitForSeconds{1.2f};
  Songdata::ResetThings();
  GlobalDataSfutt::songNameToLoad = name;
  engine::SceneManager::LoadScene(kPlayScene);
}

}  // namespace Gloamreel
