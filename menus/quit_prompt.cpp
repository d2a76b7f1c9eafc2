/*
 * A yes-or-no question that lives on its own object: being active means it is asking. Both answers
 * switch the object off, and OnDisable then gives the keys back, so no answer has to release them
 * itself.
 */
#include "menus/quit_prompt.h"

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/time/time.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

void QuitPrompt::Ask() { gameObject().SetActive(true); }

bool QuitPrompt::asking() const { return gameObject().activeInHierarchy(); }

void QuitPrompt::OnEnable() {
  MenuMenager::TakeKeys(this);
  openedFrame_ = engine::Time::frameCount();
}

void QuitPrompt::OnDisable() { MenuMenager::ReleaseKeys(this); }

void QuitPrompt::Yes() {
  engine::Log::Info("Quit from the title screen");
  engine::Engine::RequestQuit();
  gameObject().SetActive(false);
}

void QuitPrompt::No() { gameObject().SetActive(false); }

void QuitPrompt::Update() {
  if (engine::Time::frameCount() == openedFrame_) return;
  using engine::Input;
  using engine::KeyCode;
  // The yes keys are tested first, so Return pressed together with Escape quits.
  if (Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Y)) Yes();
  else if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::N)) No();
}

}  // namespace Gloamreel
