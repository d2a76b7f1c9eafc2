#pragma once
// Numbers typed into the editors' property fields, and numbers shown in them.
#include <optional>
#include <string>
#include <string_view>

namespace Gloamreel {

// A decimal number ("12", "-0.5", "1e3", surrounding spaces allowed), or nothing for text that
// is not one, or that is "NaN", an infinity or beyond a float's range: an object's position or
// scale is always a finite number.
std::optional<float> ParseFiniteFloat(std::string_view text);
// A whole number in int's range ("3", "-2", surrounding spaces allowed), or nothing.
std::optional<int> ParseWholeNumber(std::string_view text);
// The value rounded to 3 decimals, without trailing zeros ("1.235", "-0.5", "2", "0").
std::string Rounded3(float value);

}  // namespace Gloamreel
