#pragma once
// Numbers as the game prints them, with a point whatever the locale.
#include <string>

namespace Gloamreel {

// The general format of a single-precision value: at most 7 significant digits, no trailing
// zeros ("100", "87.5", "66.67", "0"); exponent form only for very large or small values.
// The HUD and the log lines use it.
std::string FormatGeneral(float value);
// The shortest text that reads back as the same single-precision value, never in exponent form
// for the note times and tempos the game deals in ("1200.5", "1166.6666"). Machine-read output
// (the headless judgement lines) uses it.
std::string FormatShortest(float value);

}  // namespace Gloamreel
