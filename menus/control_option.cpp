#include "menus/control_option.h"

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"
#include "core/settings_keys.h"
#include "play/player.h"

namespace Gloamreel {

namespace keys = settings_keys;

namespace {

// Shows the chosen preview only, its name, and (after a change) stores the choice and plays the
// options' scroll sound.
void ShowLayout(int chosen, const std::vector<std::string>& names, const engine::Ref<engine::Text>& showText,
                const std::vector<engine::Ref<engine::GameObject>>& previews, const char* key, bool store) {
  for (std::size_t i = 0; i < previews.size(); ++i)
    if (previews[i]) previews[i]->SetActive(int(i) == chosen);
  if (showText && chosen >= 0 && chosen < int(names.size())) showText->text = names[chosen];
  if (!store) return;
  engine::Settings::SetInt(key, chosen);
  if (OptionsMenu* options = OptionsMenu::instance.Get()) options->PlayScroll();
}

// The stored index, or 0 when it names no layout of this panel (a layout list that shrank).
int StoredLayout(const char* key, int count) {
  const int stored = engine::Settings::GetInt(key, 0);
  return stored >= 0 && stored < count ? stored : 0;
}

int Step(int current, int by, int count) {
  if (count <= 0) return 0;
  int next = current + by;
  if (next < 0) next = count - 1;
  if (next >= count) next = 0;
  return next;
}

bool PanelKeysFree() { return !MenuMenager::KeysTaken(); }

}  // namespace

void ControlOption::Start() {
  intControl = StoredLayout(keys::kControlType.key, int(controlObject.size()));
  Show(false);
}

void ControlOption::leftBtn() {
  intControl = Step(intControl, -1, int(controlObject.size()));
  Show(true);
}

void ControlOption::rightBtn() {
  intControl = Step(intControl, +1, int(controlObject.size()));
  Show(true);
}

void ControlOption::Show(bool store) {
  ShowLayout(intControl, controlTExt, showText, controlObject, keys::kControlType.key, store);
}

void ControlOption::Update() {
  if (!PanelKeysFree()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) leftBtn();
  if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) rightBtn();
}

void NoteControlOption::Start() {
  intControl = StoredLayout(keys::kNoteControlType.key, int(controlObject.size()));
  Show(false);
  if (myToggle) {
    myToggle->onValueChanged.AddListener([](bool on) {
      Player::playAsEnemy = on;
      engine::Log::Info(on ? "Toggle is ON" : "Toggle is OFF");
      engine::Log::Info(std::string("play enemy ") + (Player::playAsEnemy ? "True" : "False"));
    });
    myToggle->SetIsOn(Player::playAsEnemy);
  }
}

void NoteControlOption::leftBtn() {
  intControl = Step(intControl, -1, int(controlObject.size()));
  Show(true);
}

void NoteControlOption::rightBtn() {
  intControl = Step(intControl, +1, int(controlObject.size()));
  Show(true);
}

void NoteControlOption::Show(bool store) {
  ShowLayout(intControl, NoteTExt, showText, controlObject, keys::kNoteControlType.key, store);
}

void NoteControlOption::Update() {
  if (!PanelKeysFree()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) leftBtn();
  if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) rightBtn();
}

}  // namespace Gloamreel
