#pragma once
// A tempo change of the chart: from section `sectionID` on, the beat clock runs at `newBpm`.

namespace Gloamreel {

struct BpmChangeEvent {
  int sectionID = 0;
  float newBpm = 150;

  BpmChangeEvent(long bpm, int id) : sectionID(id), newBpm(static_cast<float>(bpm)) {}
};

}  // namespace Gloamreel
