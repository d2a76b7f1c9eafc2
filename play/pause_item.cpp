/*
 * Compares its id with the menu's selectedItem each frame and sizes the text from the size saved
 * at Start, so highlighting does not compound: 30 stays at 45.
 */
#include "play/pause_item.h"

#include <cmath>

#include "engine/scene/game_object.h"
#include "play/pause_screen.h"

namespace Gloamreel {

void PauseItem::Start() {
  if (!text) text = gameObject().GetComponentInChildren<engine::Text>(true);
  if (engine::Text* t = text.Get()) fontSize = float(t->fontSize);
}

void PauseItem::Update() {
  PauseScreen* menu = freeplay.Get();
  engine::Text* t = text.Get();
  if (!menu) return;
  if (id == menu->selectedItem) {
    if (t) t->fontSize = int(std::lround(fontSize * 1.5f));
    PauseScreen::btnId = id;
  } else if (t) {
    t->fontSize = int(std::lround(fontSize));
  }
}

}  // namespace Gloamreel
