#pragma once
// Which on-screen control layout the play scene keeps ("controlType"): the stored choice, or,
// while the player has never chosen one, the first layout (lane pads) on a touch screen and the
// keyboard-only layout without one. Nothing is stored until the player chooses.
#include "core/settings_keys.h"
#include "engine/input/input.h"
#include "engine/io/settings.h"

namespace Gloamreel {

inline int ControlTypeInUse() {
  const SettingKey& k = settings_keys::kControlType;
  if (engine::Settings::HasKey(k.key)) return engine::Settings::GetInt(k.key, k.intDefault);
  return engine::Input::touchScreenPresent() ? k.intDefault : settings_keys::kKeyboardOnlyControlType;
}

}  // namespace Gloamreel
