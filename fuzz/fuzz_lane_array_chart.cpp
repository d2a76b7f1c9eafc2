// Lane-array chart text from outside (files picked in the chart editor or the lane-array
// player, charts passed around by modders) through the one reader. Any failure must be a
// LaneArrayChartError; a chart that reads must write text that reads back to the same text,
// and its title must name a file inside the charts' folder.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/lane_array_chart.h"
#include "core/lane_chart_files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Gloamreel;
  const std::string text(reinterpret_cast<const char*>(data), size);
  LaneArrayReadResult read;
  try {
    read = ReadLaneArrayChart(text);
  } catch (const LaneArrayChartError&) {
    return 0;
  }
  // Mended entries are empty steps, never values that are not numbers.
  for (int lane = 0; lane < 4; ++lane)
    for (float v : read.chart.notes(lane))
      if (!(v == v) || v - v != 0) std::abort();

  const std::string once = WriteLaneArrayChart(read.chart);
  const LaneArrayReadResult again = ReadLaneArrayChart(once);  // a throw here is a finding
  if (!again.problems.empty()) std::abort();
  if (WriteLaneArrayChart(again.chart) != once) std::abort();

  const std::string file = LaneChartFiles::FileNameFor(read.chart.songName);
  if (file.find('/') != std::string::npos || file.find('\0') != std::string::npos || file == ".json" ||
      file.size() < 6 || file.compare(file.size() - 5, 5, ".json") != 0)
    std::abort();
  return 0;
}
