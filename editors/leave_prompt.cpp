/*
 * Holds back an action that would lose unsaved pages until the player answers. Ask and AskThen
 * store that action in then_ and open the panel; saving falls through to LeaveWithoutSaving, which
 * runs it, while Stay drops it. The frame number taken on opening and closing keeps one key press
 * from counting twice.
 */
#include "editors/leave_prompt.h"

#include "core/scene_indexes.h"
#include "editors/chart_editor_files.h"
#include "engine/input/input.h"
#include "engine/platform/file_browser.h"
#include "engine/platform/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/time/time.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

void LeavePrompt::Awake() {
  instance = this;
  if (panel) panel->SetActive(false);
}

void LeavePrompt::OnDestroy() {
  // Clears the shared reference only if it still points here, so a prompt that has since taken
  // over in Awake stays registered.
  if (instance.Get() == this) instance.Reset();
}

bool LeavePrompt::IsOpen() {
  const LeavePrompt* p = instance.Get();
  // Open, or closed in this very frame (the key that answered is still down).
  return p && (p->open_ || p->askedFrame_ == engine::Time::frameCount());
}

void LeavePrompt::LoadScene(int buildIndex) {
  // Back to the menu, the player finds the tools list they came from.
  if (buildIndex == kMenuScene) MenuMenager::backFromTool = true;
  if (engine::SceneManager::Exists(buildIndex))
    engine::SceneManager::LoadScene(buildIndex);
  else
    engine::Log::Error("Scene " + std::to_string(buildIndex) + " is not in this build");
}

void LeavePrompt::Open(const std::string& text) {
  open_ = true;
  askedFrame_ = engine::Time::frameCount();
  if (message) message->text = text;
  if (panel) panel->SetActive(true);
}

void LeavePrompt::Ask(int buildIndex) {
  then_ = [buildIndex] { LoadScene(buildIndex); };
  Open(std::string("The pages hold changes that are not saved.\nSave them before going to the ") +
       (buildIndex == kPlayScene ? "play scene" : "menu") + "?");
}

void LeavePrompt::AskThen(const std::string& what, std::function<void()> then) {
  then_ = std::move(then);
  Open("The pages hold changes that are not saved.\nSave them before " + what + "?");
}

void LeavePrompt::SaveAndLeave() {
  if (!open_) return;
  ChartEditorFiles* files = ChartEditorFiles::instance.Get();
  if (!files || !files->Save()) {
    // The reason is on the status line; nothing is lost.
    Stay();
    return;
  }
  LeaveWithoutSaving();
}

void LeavePrompt::LeaveWithoutSaving() {
  if (!open_) return;
  // Stay clears then_, so the action is moved out first. It runs last, with the prompt already
  // closed, and may therefore open a new question itself.
  auto then = std::move(then_);
  Stay();
  if (then) then();
}

void LeavePrompt::Stay() {
  open_ = false;
  then_ = nullptr;
  askedFrame_ = engine::Time::frameCount();
  if (panel) panel->SetActive(false);
}

void LeavePrompt::Update() {
  // The frame that opened the question is skipped, so a Return or Escape that led to it does not
  // answer it as well.
  if (!open_ || engine::Time::frameCount() == askedFrame_ || engine::FileBrowser::IsBlockingInput()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::Return)) SaveAndLeave();
  else if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Stay();
}

}  // namespace Gloamreel
