/*
 * Steps through a panel's layouts and keeps the preview, the name and the stored setting in line
 * with one index. Start restores that index; the buttons and keys change it through Step, and both
 * paths end in Show.
 */
#include "menus/layout_option.h"

#include "engine/input/input.h"
#include "engine/io/settings.h"
#include "menus/menu_menager.h"
#include "menus/options_menu.h"

namespace Gloamreel {

namespace {

// Wraps for steps of one: with 4 layouts, 3 + 1 gives 0 and 0 - 1 gives 3. A panel without
// previews stays at 0.
int Step(int current, int by, int count) {
  if (count <= 0) return 0;
  int next = current + by;
  if (next < 0) next = count - 1;
  if (next >= count) next = 0;
  return next;
}

}  // namespace

int LayoutOption::StoredChoice() const { return engine::Settings::GetInt(settingKey().key, settingKey().intDefault); }

void LayoutOption::Start() {
  const int count = int(controlObject.size());
  const int stored = StoredChoice();
  intControl = stored >= 0 && stored < count ? stored : 0;
  // Restoring a choice must neither write it back nor play the scroll sound, hence false.
  Show(false);
  OnLayoutStart();
}

void LayoutOption::leftBtn() {
  intControl = Step(intControl, -1, int(controlObject.size()));
  Show(true);
}

void LayoutOption::rightBtn() {
  intControl = Step(intControl, +1, int(controlObject.size()));
  Show(true);
}

// Shows the chosen preview only, its name, and (after a change) stores the choice and plays the
// options' scroll sound.
void LayoutOption::Show(bool store) {
  for (std::size_t i = 0; i < controlObject.size(); ++i)
    if (controlObject[i]) controlObject[i]->SetActive(int(i) == intControl);
  const std::vector<std::string>& names = layoutNames();
  // The names may be fewer than the previews; the text then keeps its previous content.
  if (showText && intControl >= 0 && intControl < int(names.size())) showText->text = names[intControl];
  if (!store) return;
  engine::Settings::SetInt(settingKey().key, intControl);
  if (OptionsMenu* options = OptionsMenu::instance.Get()) options->PlayScroll();
}

void LayoutOption::Update() {
  if (MenuMenager::KeysTaken()) return;
  if (engine::Input::GetKeyDown(engine::KeyCode::LeftArrow)) leftBtn();
  if (engine::Input::GetKeyDown(engine::KeyCode::RightArrow)) rightBtn();
}

}  // namespace Gloamreel
