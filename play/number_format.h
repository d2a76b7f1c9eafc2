#pragma once
// Numbers as the HUD and the log print them: the shortest text that reads back as the same
// single-precision value ("100", "87.5", "66.67", "0"), with a point whatever the locale.
#include <string>

namespace Gloamreel {

std::string FormatGeneral(float value);

}  // namespace Gloamreel
