#pragma once
// Text from outside (chart names, settings keys, file names) made safe to print on a terminal:
// control characters would otherwise move the cursor, clear the screen or retitle the window.
#include <string>
#include <string_view>

namespace engine {

// C0 controls, DEL and C1 controls (U+0080 to U+009F) as escapes (\n, \r, \t, \x1B, \u009B),
// bytes that are not UTF-8 as \xFF, and the backslash as \\ so the escapes read back
// unambiguously. Everything else is kept as it is.
std::string PrintableText(std::string_view text);

// For JSON text written by the JSON library (which escapes C0 controls already): DEL and the
// C1 controls become \u007f and \u0080 to \u009f, still the same JSON value.
std::string PrintableJson(std::string_view json);

}  // namespace engine
