#pragma once
// The chart editor's grid and page template: four lane columns (left, down, up, right) of 16
// step rows, step 0 at the top as notes arrive in the play scene. The grid under the pages
// draws the rows' bands (a lighter band every beat), the lane heads and the step numbers; each
// page is one SectionId with its four lane components over it, each lane 16 step toggles that
// show the lane's arrow when on, with their hold markers running down the lane.
#include "engine/base/math.h"
#include "engine/scene/prefab.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"

namespace Gloamreel::chart_editor {

inline constexpr float kLaneWidth = 84;
inline constexpr float kRowPitch = 34;
inline constexpr int kSteps = 16;
inline constexpr engine::Vector2 kGridSize{4 * kLaneWidth, kSteps * kRowPitch};
inline constexpr engine::Vector2 kGridCentre{640, 348};

struct Grid {
  engine::Transform* root = nullptr;         // the grid's rectangle
  engine::Transform* pages = nullptr;        // where the pages go (stretched over the grid)
  engine::RectTransform* playhead = nullptr;  // the bar over the step playing
  float firstRowY = 0;                        // row 0's centre in the playhead's parent
};

// The grid's pictures on `canvas` (1280 by 720 units).
Grid BuildGrid(engine::Transform* canvas);
// The page template: made switched off, so that a hidden page wakes nothing.
engine::Prefab PageTemplate();

}  // namespace Gloamreel::chart_editor
