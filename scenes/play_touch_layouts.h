#pragma once
// The play scene's on-screen touch controls: one layout of lane buttons per "controlType"
// setting, under a canvas of their own.
#include <vector>

#include "core/settings_keys.h"
#include "engine/scene/game_object.h"
#include "engine/scene/ref.h"

namespace Gloamreel {

// The layouts in the order the options menu shows them: 0 four pads in a row at the lower
// right, 1 four strips across the lower screen, 2 two pairs of pads in the lower corners,
// 3 keyboard only (no buttons).
inline constexpr int kTouchLayoutCount = 4;
inline constexpr const char* kTouchLayoutNames[kTouchLayoutCount] = {"Pads", "Strips", "Split", "Keyboard"};
static_assert(settings_keys::kKeyboardOnlyControlType == kTouchLayoutCount - 1,
              "the settings table names the keyboard-only layout");

// Every layout, all switched off (LoadSong keeps the chosen one and removes the others).
std::vector<engine::Ref<engine::GameObject>> BuildTouchLayouts();

}  // namespace Gloamreel
