#pragma once
// Writes the chart records back as compact JSON.

#include <string>

#include "chart/song.h"

namespace Gloamreel::Json {

// One line of JSON, keys in the format's order, null where a record holds null, except the
// section keys "bpm" and "changeBPM", which are left out when null. Numbers use '.' in every
// locale and decimals keep their digits as held.
std::string WriteChart(const Song::Root& root);
void AppendChart(std::string& out, const Song::Root& root);

}  // namespace Gloamreel::Json
