#pragma once
// The menu scene's colours.
#include "engine/base/math.h"

namespace Gloamreel::menu_scene {

// The menu scene's palette.
namespace palette {
inline constexpr engine::Color kInk{0.07f, 0.05f, 0.12f, 1};
inline constexpr engine::Color kPanel{0.09f, 0.07f, 0.16f, 0.86f};
inline constexpr engine::Color kPanelEdge{0.36f, 0.29f, 0.62f, 1};
inline constexpr engine::Color kText{1, 1, 1, 1};
inline constexpr engine::Color kSoftText{0.86f, 0.84f, 0.95f, 1};
inline constexpr engine::Color kGold{1.f, 0.82f, 0.25f, 1};
inline constexpr engine::Color kShadow{0.05f, 0.03f, 0.1f, 0.85f};
}  // namespace palette

}  // namespace Gloamreel::menu_scene
