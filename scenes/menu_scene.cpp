/*
 * Registers a builder for the menu scene and, when it runs, makes the camera, the controller with
 * its sounds, the canvas and the menus, in that order. A Shared struct carries the controller, the
 * sounds and the fade into the menu builders, so it has to be filled before the first of them is
 * called. The roots they return are stored on the controller, which switches between them.
 * BeginScene comes before the artwork is asked for, and the sheets held since then are handed to a
 * component on the controller at the end.
 */
#include "scenes/menu_scene.h"

#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "menus/main_menu.h"
#include "menus/menu_menager.h"
#include "scenes/menu_art.h"
#include "scenes/menu_playback.h"
#include "scenes/menu_scene_builders.h"
#include "scenes/menu_widgets.h"
#include "scenes/scene_table.h"

namespace Gloamreel {

using engine::GameObject;

namespace menu_scene {
namespace {

// The black fade over the menus, switched off until a menu change plays it.
engine::Animator* BuildFade(engine::Transform* canvas) {
  GameObject* go = FullNode(canvas, "BlackFade");
  auto* image = go->AddComponent<engine::Image>();
  image->color = {0, 0, 0, 0};
  // The fade covers the whole canvas and is drawn last, so as a raycast target it would take the
  // clicks meant for the menus.
  image->raycastTarget = false;
  // Dark in 1.0 s, held while the menus change (at 1.2 s), then light again.
  menu_art::ControllerBuilder b("black_fade");
  // Alpha is 1 from 1.0 s to 1.3 s, so the change at 1.2 s happens in the dark. The way in from
  // "Any" may re-enter its own state, which lets a second trigger restart a running fade.
  b.Trigger("Transition")
      .Clip("Clear", "", false, 0, 0.1f, {menu_art::Track("alpha", {{0, 0}})})
      .Clip("Transition", "", false, 0, 1.8f, {menu_art::Track("alpha", {{0, 0}, {1.0f, 1}, {1.3f, 1}, {1.8f, 0}})})
      .State("Clear", "Clear")
      .State("Transition", "Transition")
      .Transition({{"from", "Any"},
                   {"to", "Transition"},
                   {"canTransitionToSelf", true},
                   {"conditions", {{{"param", "Transition"}, {"op", "if"}}}}})
      .Transition({{"from", "Transition"}, {"to", "Clear"}, {"hasExitTime", true}, {"exitTime", 1.0}});
  auto* animator = Animate(go, b.Build());
  go->SetActive(false);
  return animator;
}

}  // namespace
}  // namespace menu_scene

void BuildMenuScene(engine::Scene&) {
  menu_art::BeginScene();
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag("MainCamera");
  cameraObject->AddComponent<engine::Camera>()->backgroundColor = {0, 0, 0, 1};

  // The controller comes first, so that its keys are read before the menus' own each frame.
  GameObject* controller = GameObject::Create("MenuMenager");
  auto* menu = controller->AddComponent<MenuMenager>();
  menu->currentMenu = 0;
  menu_scene::Shared shared;
  shared.menu = menu;
  // The sound sources hang under the controller and not under a menu, so switching a menu off
  // leaves them active.
  menu->song = menu_scene::SoundSource(GameObject::Create("Music", &controller->transform()), "music/menu_theme.ogg",
                                       true, true);
  shared.select = menu_scene::SoundSource(GameObject::Create("SelectSound", &controller->transform()),
                                          "sounds/menu_confirm.ogg");
  shared.back =
      menu_scene::SoundSource(GameObject::Create("BackSound", &controller->transform()), "sounds/menu_back.ogg");
  shared.scroll =
      menu_scene::SoundSource(GameObject::Create("ScrollSound", &controller->transform()), "sounds/menu_scroll.ogg");
  menu->selectSound = shared.select;
  menu->backSound = shared.back;

  engine::Canvas* canvas = engine::UIFactory::CreateCanvas("Canvas");
  engine::Transform* c = &canvas->transform();
  // The fade is made first so that the menus can be given it, and drawn last, over them.
  engine::Animator* fade = menu_scene::BuildFade(c);
  shared.blackFade = fade;
  menu->blackFade = fade;

  // Data also flows back here: BuildMainMenu writes its background and button animators to the
  // controller through shared.menu.
  menu->startMenu = menu_scene::BuildTitle(c, shared);
  menu->mainMenu = menu_scene::BuildMainMenu(c, shared);
  menu->storymodeMenu = menu_scene::BuildStoryMenu(c, shared);
  menu->freeplayMenu = menu_scene::BuildFreeplayMenu(c, shared);
  menu->optionsMenu = menu_scene::BuildOptionsMenu(c, shared);
  menu->mainMenuScript = menu->mainMenu->GetComponent<MainMenu>();
  // Has to follow the last builder: a menu added to the canvas later would be drawn over the fade.
  if (fade) fade->transform().SetAsLastSibling();
  controller->AddComponent<menu_art::ContentKeeper>()->sheets = menu_art::TakeHeldSheets();
}

void RegisterMenuScene() { engine::SceneManager::Register(kMenuScene, kMenuSceneName, BuildMenuScene); }

}  // namespace Gloamreel
