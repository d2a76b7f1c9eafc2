#pragma once
#include <vector>

namespace artgen {

struct PackRect {
  int w = 0, h = 0;
  int x = 0, y = 0;  // result
};
struct PackSize {
  int width = 0, height = 0;
};

// Shelf packing: rectangles go tallest first onto horizontal shelves (first shelf with room),
// with `padding` pixels around each. Tries sheet widths up to `maxSize` and keeps the smallest
// area. Throws std::runtime_error when the rectangles do not fit in maxSize x maxSize.
PackSize ShelfPack(std::vector<PackRect>& rects, int padding, int maxSize);

}  // namespace artgen
