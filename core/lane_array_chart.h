#pragma once
// The lane-array chart: the chart editor's own format, which the lane-array player plays.
//
// One JSON object: the song's folder name, its tempo and scroll speed, and per lane (left,
// down, up, right) an array of position values and a parallel array of hold lengths. Every
// page of the editor is 16 entries of each array: entry 16 × s + k is step k of page s. A notes
// entry is 0 for an empty step, else the note's position value −(2400 × s + 150 × k) (150 units
// a step, 2400 a page, whatever the tempo), except that step 0 of page 0 is stored as 0.1 so
// that it does not read as empty. A hold entry is the note's hold length in pieces (0: a tap).
//
// The record is declared under several names that older tools used for the same shape
// (Exported, Exporting, SongJson ...); they are one type here.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace Gloamreel {

struct Exported {
  std::string songName = "DefaultSusName";
  std::int32_t bpm = 150;
  float scrollSpeed = 7.0f;
  std::vector<float> notesLeft, notesDown, notesUp, notesRight;
  std::vector<std::int32_t> holdNotesLeft, holdNotesDown, holdNotesUp, holdNotesRight;

  // The arrays of lane 0 (left) to 3 (right).
  std::vector<float>& notes(int lane);
  const std::vector<float>& notes(int lane) const;
  std::vector<std::int32_t>& holds(int lane);
  const std::vector<std::int32_t>& holds(int lane) const;

  bool operator==(const Exported&) const = default;
};

using Exporting = Exported;
using SongJson = Exported;
using SongJsonn = Exported;
using SongJsonnn = Exported;
using SongJsonnnn = Exported;

// The record's keys in file order, and the lanes' names as the keys spell them.
inline constexpr std::array<const char*, 4> kLaneArrayNotesKeys = {"notesLeft", "notesDown", "notesUp", "notesRight"};
inline constexpr std::array<const char*, 4> kLaneArrayHoldKeys = {"holdNotesLeft", "holdNotesDown", "holdNotesUp",
                                                                   "holdNotesRight"};

// Text that is not a lane-array chart.
class LaneArrayChartError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct LaneArrayReadResult {
  Exported chart;
  // What was mended while reading (each worth a line in the log): entries that are not finite
  // 32-bit floats read as empty steps.
  std::vector<std::string> problems;
};

// Reads chart text. Keys may come in any order and unknown keys are skipped; a missing key
// keeps the record's default and a missing (or null) array reads as empty. Text that is empty
// or only white space gives the defaults. Throws LaneArrayChartError for a NUL byte anywhere,
// text that is not one JSON object, and a known key holding the wrong kind of value (a tempo
// that is no whole 32-bit number, a scroll speed that is not a finite float, an array entry that
// is not a number, a hold length that is no whole 32-bit number).
LaneArrayReadResult ReadLaneArrayChart(const std::string& text);

// One line of JSON with the keys in the record's order; floats in their shortest exact form
// ("0.1", "-2400"), so a written chart reads back as the same record.
std::string WriteLaneArrayChart(const Exported& chart);

// The position value of step k of page s: −(2400 × s + 150 × k), 0.1 for the very first step.
float LaneArrayPosition(int page, int step);

}  // namespace Gloamreel
