// Pages exported from the chart editor play in the main play scene as they were laid out: the
// notes on their steps at the editor's tempo, and a hold of n pieces cut into exactly n pieces.
// And the play scene's key 8 opens the editor on the song being played.
#include "tests/play/play_test_support.h"

#include <climits>
#include <stdexcept>
#include <string>

#include "editors/export_song.h"
#include "editors/lane_chart_export.h"
#include "tests/editors/chart_editor_test_support.h"

namespace play_test {
namespace {

using namespace Gloamreel;

class ExportedChart : public PlayTest {};

TEST_F(ExportedChart, HoldsOfNPiecesPlayAsNPiecesAt120And130Bpm) {
  for (int bpm : {120, 130}) {
    // Page 0: a tap on step 0 (left), holds of 1 and 5 pieces; page 1: a hold of 2 on step 3.
    Exported pages;
    for (int lane = 0; lane < 4; ++lane) {
      pages.notes(lane).assign(32, 0.f);
      pages.holds(lane).assign(32, 0);
    }
    pages.notesLeft[0] = 0.1f;
    pages.notesDown[4] = -600;
    pages.holdNotesDown[4] = 1;
    pages.notesUp[8] = -1200;
    pages.holdNotesUp[8] = 5;
    pages.notesRight[16 + 3] = -2850;
    pages.holdNotesRight[16 + 3] = 2;
    const LaneChartExport chart = ExportLaneChart(pages, bpm, 2, "Round Trip", "dad");
    EXPECT_EQ(chart.sections, 2);
    EXPECT_EQ(chart.notes, 4);

    StartSong(chart.text, 8);
    const auto& lanes = song()->player1NotesObjects;
    ASSERT_EQ(lanes.size(), 4u);
    for (const auto& lane : song()->player2NotesObjects) EXPECT_TRUE(lane.empty()) << "every note is the player's";
    const double step = 60000.0 / bpm / 4;
    struct Expect {
      int lane;
      int stepIndex;
      int pieces;
    };
    for (const Expect& e : {Expect{0, 0, 0}, Expect{1, 4, 1}, Expect{2, 8, 5}, Expect{3, 19, 2}}) {
      const auto& list = lanes[std::size_t(e.lane)];
      ASSERT_EQ(int(list.size()), 1 + e.pieces) << bpm << " bpm, lane " << e.lane;
      EXPECT_FALSE(list[0]->susNote);
      EXPECT_NEAR(list[0]->strumTime, e.stepIndex * step, 0.001) << bpm << " bpm, lane " << e.lane;
      for (int k = 1; k <= e.pieces; ++k) {
        EXPECT_TRUE(list[std::size_t(k)]->susNote);
        EXPECT_NEAR(list[std::size_t(k)]->strumTime, (e.stepIndex + k) * step, 0.01);
      }
      if (e.pieces > 0) EXPECT_TRUE(list.back()->lastSusNote);
    }
    EXPECT_EQ(Songdata::bpm, float(bpm));
  }
}

TEST(ExportedChartLimit, NotesAndHoldsBeyondThirtyMinutesAreNotExported) {
  struct Case {
    const char* name;
    double tempo;
    int index;  // entry of the left lane: 16 a page
    int hold;
    bool exported;
  };
  // At 1 bpm a step is 15 s: step 120 is at 30 minutes exactly. At 120 bpm a hold piece is 125
  // ms and a hold of n pieces lasts n and a half.
  const Case cases[] = {
      {"at the limit", 1, 120, 0, true},
      {"one step past it", 1, 121, 0, false},
      {"far past it at the lowest tempo", 0.001, 16 * 98, 0, false},
      {"the longest hold within it", 120, 0, 14399, true},
      {"a hold just past it", 120, 0, 14400, false},
      {"the longest hold a file can ask for", 120, 0, INT32_MAX, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exported pages;
    pages.notesLeft.assign(std::size_t(c.index) + 1, 0.f);
    pages.holdNotesLeft.assign(std::size_t(c.index) + 1, 0);
    pages.notesLeft[std::size_t(c.index)] = LaneArrayPosition(c.index / 16, c.index % 16);
    pages.holdNotesLeft[std::size_t(c.index)] = c.hold;
    if (c.exported) {
      EXPECT_EQ(ExportLaneChart(pages, c.tempo, 2, "Long", "dad").notes, 1);
      continue;
    }
    try {
      ExportLaneChart(pages, c.tempo, 2, "Long", "dad");
      ADD_FAILURE() << "exported";
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find("the Left lane's note on step " + std::to_string(c.index % 16) + " of page " +
                          std::to_string(c.index / 16)),
                std::string::npos)
          << what;
      EXPECT_NE(what.find("must lie within 1800000 ms (30 minutes)"), std::string::npos) << what;
    }
  }
}

TEST_F(ExportedChart, KeyEightOpensTheChartEditorOnTheSongBeingPlayed) {
  // The song in the catalogue, with its chart and its music.
  const std::string folder = h.dataDir() + "/content/Eight";
  CatalogueRow row;
  row.title = "Test Song";
  row.stage = 0;
  row.track = 0;
  row.files.folder = folder;
  row.files.inst = folder + "/Inst.ogg";
  ASSERT_TRUE(chart_editor_test::WriteTrack(row.files.inst, 3));
  const std::string chart = chart_editor_test::SongChart(96, 4, "gardener");
  chart_editor_test::WriteText(folder + "/chart.json", chart);
  for (int d = 0; d < 3; ++d) row.files.charts[std::size_t(d)] = folder + "/chart.json";
  SongCatalogue::SetGame(SongCatalogue({row}));

  for (bool story : {false, true}) {
    GlobalDataSfutt::isStoryMode = story;
    if (story) {
      GlobalDataSfutt::weekSongs = {"Test Song"};
      GlobalDataSfutt::currentWeekSong = 0;
    }
    StartSong(chart, 3);
    if (story) GlobalDataSfutt::songNameToLoad = "Something Earlier";
    h.input().KeyDownAt(h.now(), KeyCode::Alpha8);
    ASSERT_TRUE(h.RunUntil([] { return ExportSong::instance.Get() != nullptr; }, 100)) << "story: " << story;
    h.Step(2);
    ExportSong* editor = ExportSong::instance.Get();
    EXPECT_EQ(editor->songName->text(), "Test Song");
    EXPECT_EQ(editor->bpm->text(), "96");
    EXPECT_EQ(editor->scrollSpeed->text(), "4");
    EXPECT_EQ(editor->opponent(), "gardener");
    EXPECT_EQ(Songdata::bpm, 96.f);
    ASSERT_TRUE(h.RunUntilReady([editor] { return editor->songLoaded; }));
    EXPECT_NEAR(editor->inst->clip()->length(), 3, 0.05);
    h.input().KeyUpAt(h.now(), KeyCode::Alpha8);
    h.Step();
  }
}

}  // namespace
}  // namespace play_test
