#pragma once
// The eleven stock stages: names in stage order and one painter per stage.
#include <string>
#include <vector>

#include "sheet.h"

namespace artgen {

const std::vector<std::string>& StageNames();
// Draws stage `index`'s sheet: "<Stage> Back", "<Stage> Floor", optional "<Stage> Front" and
// its beat-reacting props.
void DrawStage(Sheet& sheet, int index);

}  // namespace artgen
