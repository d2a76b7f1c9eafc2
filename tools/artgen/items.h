#pragma once
// The list of everything the art generator draws: one item per sprite sheet.
#include <functional>
#include <string>
#include <vector>

#include "sheet.h"

namespace artgen {

struct Item {
  std::string name;                   // the sheet's file name (without extension)
  std::vector<std::string> palettes;  // recipe palettes the item reads (its hash-stamp inputs)
  double cost = 1;                    // rough relative drawing time, biggest items start first
  std::function<void(Sheet&)> draw;
};

std::vector<Item> AllItems();

}  // namespace artgen
