#pragma once
// The chart editor's pages as a chart of the play scene's format, so that a song laid out in
// the editor plays in the main play scene (`--play-chart`, or as a mod song's "normal.json").
//
// Every page up to the last one holding a note becomes one section of 16 steps, the player's
// (mustHitSection true, lanes 0 to 3 as the editor's). A note on step k of page s is at
// (16 × s + k) steps of the editor's tempo; a hold of n pieces lasts n steps and a half of the
// chart's tempo, so that the play scene, which cuts one piece per whole step of a hold, cuts
// exactly n. The chart's "bpm" and "speed" are the tempo and scroll speed rounded to whole
// numbers, "player1" is "bf", "player2" the opponent given, "song" the title.
#include <string>

#include "core/lane_array_chart.h"

namespace Gloamreel {

struct LaneChartExport {
  std::string text;  // the chart, one line of JSON
  int sections = 0;
  int notes = 0;
};

// Throws std::runtime_error when the pages hold no note, the tempo is not above 0, or a note's
// time or hold length lies beyond the 30 minutes the play scene accepts.
LaneChartExport ExportLaneChart(const Exported& pages, double tempo, double speed, const std::string& title,
                                const std::string& opponent);

}  // namespace Gloamreel
