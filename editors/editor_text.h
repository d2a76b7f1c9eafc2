#pragma once
// Texts of the editors' panels that must stay on one line (a selection's name can be of any
// length): the font shrinks until the text fits its rectangle's width.
#include <string>

#include "engine/ui/text.h"

namespace Gloamreel {

// Shows `text` in `label` at the largest font size from `largest` down to `smallest` at which
// it fits the label's width on one line (at `smallest` when none does: it then wraps).
void ShowOnOneLine(engine::Text& label, const std::string& text, int largest, int smallest = 11);

}  // namespace Gloamreel
