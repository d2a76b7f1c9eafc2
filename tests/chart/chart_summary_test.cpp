/*
 * Feeds small chart texts through SummarizeChart and checks the counts that come back. Each text
 * is first built into a VantrySong, so a chart that VantrySong refuses never reaches the summary.
 * One test places a single note at a time in the row and lane grid, the other counts sections,
 * holds and tempo changes over a four-section chart.
 */
#include "chart/chart_summary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Gloamreel::ChartSummary;
using Gloamreel::SummarizeChart;
using Gloamreel::VantrySong;

namespace {

ChartSummary Summary(const std::string& text) {
  return SummarizeChart(VantrySong(text, VantrySong::DataReadType::AsRawJson));
}

// Where one note of lane `lane` lands in a section owned by the player (mustHit) or not.
TEST(ChartSummary, SortsNotesIntoRowsAndLanesByTheSectionOwner) {
  struct Case {
    const char* lane;
    bool mustHit;
    int row;       // 0 player one, 1 player two, -1 not placeable
    int laneOut;
  };
  // With mustHit true, lane 9 is above 3 and so goes to row 1, at 9 % 4 = 1. Lane 5.7 is cut to 5
  // first. Lane -4 leaves remainder 0 and is placed, while -1 leaves -1, which is no lane.
  for (const Case& c : std::vector<Case>{
           {"0", true, 0, 0}, {"3", true, 0, 3}, {"4", true, 1, 0}, {"7", true, 1, 3},
           {"0", false, 1, 0}, {"2", false, 1, 2}, {"5", false, 0, 1}, {"5.7", false, 0, 1},
           {"9", true, 1, 1}, {"-4", true, 0, 0}, {"-4", false, 1, 0}, {"-1", true, -1, 0},
       }) {
    const std::string text = std::string(R"({"song":{"bpm":100,"notes":[{"mustHitSection":)") +
                             (c.mustHit ? "true" : "false") + R"(,"sectionNotes":[[0,)" + c.lane + ",0]]}]}}";
    const ChartSummary s = Summary(text);
    EXPECT_EQ(s.notes, 1u);
    std::array<std::array<std::size_t, 4>, 2> expected{};
    if (c.row >= 0) {
      expected[c.row][c.laneOut] = 1;
      EXPECT_TRUE(s.badLanes.empty()) << c.lane;
    } else {
      // An unplaceable note still counts in notes, but the grid must stay all zero.
      ASSERT_EQ(s.badLanes.size(), 1u) << c.lane;
      EXPECT_EQ(s.badLanes[0].lane, -1);
    }
    EXPECT_EQ(s.byRowLane, expected) << "lane " << c.lane << " mustHit " << c.mustHit;
  }
}

TEST(ChartSummary, CountsSectionsHoldsAndTempoChanges) {
  // Lengths 200 and 0.5 make two holds. Section 2 has a bpm but changeBPM false, so it is no tempo
  // change; section 3 is one without a bpm.
  const ChartSummary s = Summary(R"({"song":{"bpm":100,"notes":[
      {"sectionNotes":[[0,0,0],[10,1,200]]},
      {"sectionNotes":[],"changeBPM":true,"bpm":180},
      {"sectionNotes":[[20,2,0.5]],"changeBPM":false,"bpm":90},
      {"sectionNotes":[],"changeBPM":true}]}})");
  EXPECT_EQ(s.sections, 4u);
  EXPECT_EQ(s.notes, 3u);
  EXPECT_EQ(s.holds, 2u);
  ASSERT_EQ(s.tempoChanges.size(), 2u);
  EXPECT_EQ(s.tempoChanges[0].section, 1u);
  EXPECT_EQ(s.tempoChanges[0].bpm, 180);
  EXPECT_EQ(s.tempoChanges[1].section, 3u);
  EXPECT_FALSE(s.tempoChanges[1].bpm);
}

}  // namespace
