#pragma once
// The four lane symbols. Each lane has its own colour and its own silhouette, so a lane reads
// even for a colour-blind player: left an arrow with a shaft, down a drop, up a notched
// delta, right a tag.
#include <string>

#include "draw.h"

namespace artgen {

inline const char* kLaneNames[4] = {"Left", "Down", "Up", "Right"};

// Adds lane `lane`'s symbol centred on (0, 0) to the path; `s` = 1 spans about 150 px.
void PathLaneShape(Cr cr, int lane, double s);
Color LaneColor(int lane);

// A finished note arrow: gradient body, ink outline, inner bevel and shine.
void DrawLaneSymbol(Cr cr, int lane, double s, const Color& body, double line = 7);

}  // namespace artgen
