/*
 * Takes the song name from a text widget, starts the fade if the freeplay menu has one, and loads
 * the play scene after a wait.
 */
#include "menus/play_song.h"

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "menus/freeplay_menu.h"

namespace Gloamreel {

void PlaySong::Start() {
  if (engine::GameObject* menu = engine::GameObject::Find("FreeplayMenu")) freeplay = menu->GetComponent<FreeplayMenu>();
}

void PlaySong::LoadSong(engine::Text* text) {
  if (text) StartRoutine(ActuallyLoadSong(text->text));
}

// The name is passed by value because the routine goes on after LoadSong has returned.
engine::Routine PlaySong::ActuallyLoadSong(std::string name) {
  if (freeplay && freeplay->blackFade) {
    freeplay->blackFade->gameObject().SetActive(true);
    freeplay->blackFade->SetTrigger("Transition");
  }
  co_await engine::WaitForSeconds{1.2f};
  GlobalDataSfutt::songNameToLoad = name;
  engine::SceneManager::LoadScene(kPlayScene);
}

}  // namespace Gloamreel
