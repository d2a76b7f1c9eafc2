/*
 * Holds the keyboard for the mod list while its object is active. Enabling takes the keys and
 * refreshes the list, and disabling gives the keys back, so closing is no more than switching the
 * object off.
 */
#include "menus/mods_panel.h"

#include "engine/input/input.h"
#include "engine/time/time.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

void ModsPanel::OnEnable() {
  MenuMenager::TakeKeys(this);
  openedFrame_ = engine::Time::frameCount();
  // The list shows the mods as they are now.
  if (ModsList* l = list.Get()) l->UpdateModList();
}

void ModsPanel::OnDisable() { MenuMenager::ReleaseKeys(this); }

void ModsPanel::Rescan() {
  if (ModsList* l = list.Get()) l->Rescan();
}

void ModsPanel::Close() { gameObject().SetActive(false); }

void ModsPanel::ScrollRows(int rows) {
  ModsList* l = list.Get();
  // The step is row height plus gap, so whole rows stay in line after any count.
  if (engine::ScrollView* view = l ? l->scrollView.Get() : nullptr)
    view->SetOffset(view->offset() + float(rows) * (ModsList::kRowHeight + ModsList::kRowGap));
}

void ModsPanel::Update() {
  using engine::Input;
  using engine::KeyCode;
  if (engine::Time::frameCount() == openedFrame_) return;
  if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::M)) {
    // Leaves at once, so R or an arrow pressed in the same frame does nothing.
    Close();
    return;
  }
  if (Input::GetKeyDown(KeyCode::R)) Rescan();
  if (Input::GetKeyDown(KeyCode::DownArrow)) ScrollRows(+1);
  if (Input::GetKeyDown(KeyCode::UpArrow)) ScrollRows(-1);
}

}  // namespace Gloamreel
