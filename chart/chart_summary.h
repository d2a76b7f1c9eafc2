#pragma once
// What a chart holds, counted the way the play scene will lay it out: per singer row and lane.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "chart/vantry_song.h"

namespace Gloamreel {

struct ChartSummary {
  struct TempoChange {
    std::size_t section = 0;
    std::optional<std::int64_t> bpm;  // null: marked as a change but without a tempo
  };
  // A lane value the play scene cannot place (negative and not a multiple of 4): note
  // generation stops there.
  struct BadLane {
    std::size_t section = 0;
    std::size_t note = 0;
    std::int32_t lane = 0;
  };

  std::size_t sections = 0;
  std::size_t notes = 0;
  std::size_t holds = 0;  // notes with a length above zero
  // [row][lane]: row 0 is player one (the player), row 1 player two (the opponent);
  // lanes 0 left, 1 down, 2 up, 3 right.
  std::array<std::array<std::size_t, 4>, 2> byRowLane{};
  std::vector<TempoChange> tempoChanges;  // sections with "changeBPM" true, in order
  std::vector<BadLane> badLanes;
};

// Rows follow the section owner: lanes 0-3 belong to the owner (player one when
// MustHitSection is true, else player two) and higher lanes to the other side, lane = value
// modulo 4; so 9 is the other side's down and -4 the owner's left.
ChartSummary SummarizeChart(const VantrySong& song);

}  // namespace Gloamreel
