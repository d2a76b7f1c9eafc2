#pragma once
// PauseItem: one item of the pause menu (0 continue, 1 restart, 2 quit). The highlighted item
// shows its text half as large again and reports its id to PauseScreen::btnId.
#include "engine/scene/component.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"

namespace Gloamreel {

class PauseScreen;

class PauseItem : public engine::Component {
 public:
  engine::Ref<PauseScreen> freeplay;  // the menu it belongs to
  int id = 0;
  engine::Ref<engine::Text> text;     // own text (taken from the object when not wired)
  float fontSize = 0;                 // the text's size when the component starts

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Gloamreel
