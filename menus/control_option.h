#pragma once
// The two layout panels of the options menu (see LayoutOption).
//
// ControlOption: the on-screen touch layout of the play scene ("controlType"). Until the player
// chooses, it shows the layout the play scene uses (keyboard only without a touch screen).
// NoteControlOption: where the play scene puts the two note rows ("NoteControlType"), with a
// toggle to play the opponent's row for the rest of this run of the game.
#include <string>
#include <vector>

#include "core/control_type.h"
#include "engine/scene/ref.h"
#include "engine/ui/toggle.h"
#include "menus/layout_option.h"

namespace Gloamreel {

class ControlOption : public LayoutOption {
 public:
  std::vector<std::string> controlTExt;  // the layouts' names

 protected:
  const SettingKey& settingKey() const override { return settings_keys::kControlType; }
  const std::vector<std::string>& layoutNames() const override { return controlTExt; }
  int StoredChoice() const override { return ControlTypeInUse(); }
};

class NoteControlOption : public LayoutOption {
 public:
  std::vector<std::string> NoteTExt;
  engine::Ref<engine::Toggle> myToggle;  // play as the opponent

 protected:
  const SettingKey& settingKey() const override { return settings_keys::kNoteControlType; }
  const std::vector<std::string>& layoutNames() const override { return NoteTExt; }
  void OnLayoutStart() override;
};

}  // namespace Gloamreel
