/*
 * Walks the sections once and tallies notes, holds, tempo changes and lanes.
 */
#include "chart/chart_summary.h"

namespace Gloamreel {

ChartSummary SummarizeChart(const VantrySong& song) {
  ChartSummary s;
  s.sections = song.Sections.size();
  for (std::size_t i = 0; i < song.Sections.size(); ++i) {
    const auto& section = song.Sections[i];
    if (!section) continue;
    if (section->ChangeBpm().value_or(false)) s.tempoChanges.push_back({i, section->NewBpm()});
    for (std::size_t j = 0; j < section->Notes.size(); ++j) {
      const auto& note = section->Notes[j];
      if (!note) continue;
      ++s.notes;
      if (note->Length > Decimal(0)) ++s.holds;
      const std::int32_t v = static_cast<std::int32_t>(note->Type);
      bool playerOne = section->MustHitSection();
      // With player one as owner, value 5 goes to player two, lane 1.
      if (v > 3) playerOne = !playerOne;
      const std::int32_t lane = v % 4;
      // The remainder keeps the sign: -5 gives -1, a bad lane, but -4 gives 0. Bad lanes still
      // count as notes.
      if (lane < 0) {
        s.badLanes.push_back({i, j, v});
        continue;
      }
      ++s.byRowLane[playerOne ? 0 : 1][static_cast<std::size_t>(lane)];
    }
  }
  return s;
}

}  // namespace Gloamreel
