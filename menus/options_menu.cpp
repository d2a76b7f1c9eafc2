/*
 * Keeps one index, intControl, that ties captions, highlight and panels together. The keys and
 * caption clicks change it, Rescale then redraws all captions from it, and OkButton switches on
 * the panel with the same index. Since the index is static, a new menu object starts on the
 * caption highlighted before, which is why Start calls Rescale.
 */
#include "menus/options_menu.h"

#include "engine/input/input.h"
#include "engine/ui/graphic.h"
#include "menus/menu_menager.h"

namespace Gloamreel {

void OptionsMenu::Awake() { instance = this; }

void OptionsMenu::Start() {
  scrolAudio = GetComponent<engine::AudioSource>();
  Rescale();
}

void OptionsMenu::Rescale() {
  for (std::size_t i = 0; i < TextObject.size(); ++i) {
    if (!TextObject[i]) continue;
    const bool highlighted = int(i) == intControl;
    const float s = highlighted ? kHighlightScale : 1.f;
    TextObject[i]->transform().SetLocalScale({s, s, s});
    // The highlighted caption is also shown in the highlight colour.
    if (auto* g = TextObject[i]->GetComponent<engine::Graphic>()) g->color = highlighted ? kHighlightColour : kPlainColour;
  }
}

void OptionsMenu::UpButton() {
  intControl -= 1;
  // Wraps round: with three captions, Up from 0 goes to 2. With no captions the index becomes -1,
  // which OkButton turns away.
  if (intControl < 0) intControl = int(TextObject.size()) - 1;
  Rescale();
  PlayScroll();
}

void OptionsMenu::DownButton() {
  intControl += 1;
  if (intControl >= int(TextObject.size())) intControl = 0;
  Rescale();
  PlayScroll();
}

void OptionsMenu::OkButton() {
  // Every caption with a panel opens it (the third, controls and sound, too); the others open
  // nothing.
  if (intControl < 0 || intControl >= int(PanelObject.size()) || !PanelObject[intControl]) return;
  // One panel at a time: they share the same place on screen.
  for (std::size_t i = 0; i < PanelObject.size(); ++i)
    if (int(i) != intControl && PanelObject[i]) PanelObject[i]->SetActive(false);
  PanelObject[intControl]->SetActive(true);
}

void OptionsMenu::OpenCaption(int i) {
  if (i < 0 || i >= int(TextObject.size())) return;
  // A click on the caption already highlighted skips the redraw and the sound but still opens its
  // panel.
  if (i != intControl) {
    intControl = i;
    Rescale();
    PlayScroll();
  }
  OkButton();
}

void OptionsMenu::OpenControlsPanel() {
  if (controlsPanel) controlsPanel->SetActive(true);
}

void OptionsMenu::CloseControlsPanel() {
  if (controlsPanel) controlsPanel->SetActive(false);
}

void OptionsMenu::PlayScroll() {
  if (scrolAudio) scrolAudio->Play();
}

// Closes the panels but leaves intControl alone, so the highlight outlasts the menu.
void OptionsMenu::OnDisable() {
  for (auto& panel : PanelObject)
    if (panel) panel->SetActive(false);
  CloseControlsPanel();
}

void OptionsMenu::Update() {
  // While another component holds the keys, the arrows must not move the highlight behind it.
  if (MenuMenager::KeysTaken()) return;
  using engine::Input;
  using engine::KeyCode;
  if (Input::GetKeyDown(KeyCode::UpArrow)) UpButton();
  if (Input::GetKeyDown(KeyCode::DownArrow)) DownButton();
  if (Input::GetKeyDown(KeyCode::Return)) OkButton();
  if (Input::GetKeyDown(KeyCode::C)) OpenControlsPanel();
}

}  // namespace Gloamreel
