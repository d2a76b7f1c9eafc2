#pragma once
// The two layout panels of the options menu. Each shows the name and a preview of the chosen
// layout; the arrow buttons (and the Left and Right keys while the panel shows) step round the
// layouts and store the choice at once.
//
// ControlOption: the on-screen touch layout of the play scene ("controlType").
// NoteControlOption: where the play scene puts the two note rows ("NoteControlType"), with a
// toggle to play the opponent's row for the rest of this run of the game.
#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

namespace Gloamreel {

class ControlOption : public engine::Component {
 public:
  std::vector<std::string> controlTExt;  // the layouts' names
  engine::Ref<engine::Text> showText;
  std::vector<engine::Ref<engine::GameObject>> controlObject;  // one preview per layout

  void leftBtn();
  void rightBtn();
  int chosen() const { return intControl; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(bool store);
  int intControl = 0;
};

class NoteControlOption : public engine::Component {
 public:
  std::vector<std::string> NoteTExt;
  engine::Ref<engine::Text> showText;
  std::vector<engine::Ref<engine::GameObject>> controlObject;
  engine::Ref<engine::Toggle> myToggle;  // play as the opponent

  void leftBtn();
  void rightBtn();
  int chosen() const { return intControl; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(bool store);
  int intControl = 0;
};

}  // namespace Gloamreel
