#pragma once
#include <functional>

#include "draw.h"

namespace artgen {

struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

// Measures what `paint` draws around (0, 0) (within +-extent pixels), then draws it again as
// vectors, scaled to fit `box` and centred in it (bottom-aligned when `bottom`). Returns the scale.
double DrawFitted(Cr cr, Box box, int extent, const std::function<void(Cr)>& paint, bool bottom = false,
                  double maxScale = 10);

// The bounding box of non-transparent pixels of a canvas (w = 0 when empty).
Box InkBounds(const Canvas& c);

}  // namespace artgen
