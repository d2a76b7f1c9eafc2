// Saving the chart editor's pages as a lane-array chart, opening one back, and exporting the
// pages as a chart of the play scene's format.
#include "tests/editors/chart_editor_test_support.h"

#include "chart/vantry_song.h"
#include "core/lane_chart_files.h"
#include "editors/lane_chart_export.h"
#include "engine/platform/file_browser.h"

namespace chart_editor_test {
namespace {

using namespace Gloamreel;

// What a browser request was answered with, and the next answer.
struct Answers {
  // Requests in the order they came, so a test can check both that the browser was opened and how
  // often.
  std::vector<engine::FileBrowserRequest> asked;
  std::string path;
  // False plays a cancelled browser: the result then carries no path, whatever path holds.
  bool success = true;
};

// The responder keeps a reference, so the Answers must outlive every request made while it is set.
// Path and success are read anew at each request, which lets a test change them between two
// openings without calling this again.
void Answer(Answers& a) {
  engine::FileBrowser::SetResponder([&a](const engine::FileBrowserRequest& r) {
    a.asked.push_back(r);
    engine::FileBrowserResult result;
    result.success = a.success;
    if (a.success) result.paths = {a.path};
    return result;
  });
}

// Notes on three pages (one of them never shown), with holds.
void LayOut(ChartEditorTest& t, SectionMenager& nav, std::function<void(int, int, int)> click,
            std::function<ToggleHoldNote*(int, int, int)> hold) {
  // The arguments are page, lane and step, counted from 0; lanes run left, down, up, right.
  click(0, 0, 0);
  click(0, 3, 15);
  hold(0, 3, 15)->SetHoldNoteTime(2);
  nav.ShowPage(1);
  click(1, 1, 4);
  // Page 5 is filled without being shown.
  nav.Page(5)->lanes()[2]->StepToggle(8)->SetIsOn(true);
  // Page 5 is the last with a note, which sets how much is saved: pages 0 to 5, the empty 2 to 4
  // included.
  nav.Page(5)->lanes()[2]->StepHold(8)->SetHoldNoteTime(3);
  nav.ShowPage(0);
  (void)t;
}

TEST_F(ChartEditorTest, SavedPagesReadBackAsTheSamePages) {
  OpenEditor("Saved Song");
  song()->bpm->onEndEdit.Invoke("128");
  LayOut(*this, *pages(), [this](int p, int l, int s) { Click(p, l, s); },
         [this](int p, int l, int s) { return Hold(p, l, s); });
  // A hold changed just before saving is kept (the lanes are recomputed when gathered).
  Hold(1, 1, 4)->AddToCounter();
  EXPECT_TRUE(pages()->hasUnsavedChanges());
  PressCtrl(KeyCode::S);
  // The file is named after the song title.
  const std::string path = engine::Files::PersistentDataPath() + "/lanecharts/Saved Song.json";
  ASSERT_TRUE(engine::Files::IsFile(path)) << files()->lastStatus();
  EXPECT_FALSE(pages()->hasUnsavedChanges());
  EXPECT_NE(files()->lastStatus().find("Saved 6 pages"), std::string::npos) << files()->lastStatus();

  const Exported saved = ReadLaneArrayChart(engine::Files::ReadAllText(path)).chart;
  EXPECT_EQ(saved.songName, "Saved Song");
  EXPECT_EQ(saved.bpm, 128);
  EXPECT_FLOAT_EQ(saved.scrollSpeed, 7.f);
  for (int lane = 0; lane < 4; ++lane) {
    // Six pages of 16 steps make 96. All four lanes get this length, even the left one, whose only
    // note is on page 0, so one index means the same step in each lane.
    ASSERT_EQ(saved.notes(lane).size(), 96u) << "up to the last page holding a note";
    ASSERT_EQ(saved.holds(lane).size(), 96u);
  }
  // A step's value is -(2400 * page + 150 * step), and 0 means empty. The very first step would
  // come out as 0, so it is stored as 0.1 instead.
  EXPECT_FLOAT_EQ(saved.notesLeft[0], 0.1f);
  EXPECT_FLOAT_EQ(saved.notesRight[15], -2250.f);
  EXPECT_EQ(saved.holdNotesRight[15], 2);
  // The index is 16 * page + step. Page 1, step 4 is index 20, with the value -(2400 + 600) =
  // -3000.
  EXPECT_FLOAT_EQ(saved.notesDown[16 + 4], -3000.f);
  EXPECT_EQ(saved.holdNotesDown[16 + 4], 1);
  EXPECT_FLOAT_EQ(saved.notesUp[80 + 8], -(2400.f * 5 + 150 * 8));
  EXPECT_EQ(saved.holdNotesUp[80 + 8], 3);
  // Counting the non-zero values shows that the four notes of LayOut were written and no others;
  // it works only because the first step is 0.1 and not 0.
  int notes = 0;
  for (int lane = 0; lane < 4; ++lane)
    for (float v : saved.notes(lane)) notes += v != 0;
  EXPECT_EQ(notes, 4);

  // A fresh editor opens it back: the same pages, holds and fields.
  OpenEditor("Something Else");
  Answers answers;
  answers.path = path;
  Answer(answers);
  PressCtrl(KeyCode::O);
  h.Step(3);
  // The fresh editor has nothing unsaved, so the browser is asked at once, with no prompt in
  // between.
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].mode, engine::FileBrowserMode::OpenFile);
  EXPECT_EQ(answers.asked[0].initialFolder, LaneChartFiles::Folder());
  EXPECT_TRUE(Step(0, 0, 0)->isOn());
  EXPECT_TRUE(Step(1, 1, 4)->isOn());
  EXPECT_EQ(Hold(1, 1, 4)->HoldNoteTime, 1);
  EXPECT_EQ(Hold(5, 2, 8)->HoldNoteTime, 3);
  EXPECT_EQ(Hold(5, 2, 8)->markerCount(), 3);
  EXPECT_FALSE(Step(2, 0, 0)->isOn());
  EXPECT_EQ(song()->songName->text(), "Saved Song");
  EXPECT_EQ(song()->bpm->text(), "128");
  EXPECT_EQ(Songdata::bpm, 128.f);
  // Filling the pages from a file switches steps on, yet must not count as an edit.
  EXPECT_FALSE(pages()->hasUnsavedChanges());
  // Comparing the whole chart catches what the single checks above miss, such as a value that
  // loses precision on its way through the text.
  EXPECT_EQ(files()->Gather(), saved);
}

TEST_F(ChartEditorTest, OpeningAnotherSongsChartOpensItsMusicToo) {
  AddSong("Other Song", 3, false, 140, 2);
  Exported chart;
  chart.songName = "Other Song";
  chart.bpm = 140;
  // Only the up lane is given; the other three stay empty, and the chart must load all the same.
  chart.notesUp = std::vector<float>(16, 0.f);
  chart.notesUp[6] = -900;
  const std::string path = LaneChartFiles::Save(chart);
  OpenEditor("Nothing Playing");
  ASSERT_TRUE(files()->LoadChart(path));
  h.Step(3);
  ASSERT_NE(song(), nullptr);
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Other Song");
  EXPECT_TRUE(Step(0, 2, 6)->isOn());
  EXPECT_EQ(song()->songName->text(), "Other Song");
  EXPECT_FALSE(pages()->hasUnsavedChanges());
  ASSERT_TRUE(RunUntilLoaded());
  // Three seconds is the length given to AddSong, so the clip is the other song's own.
  EXPECT_NEAR(song()->inst->clip()->length(), 3.0, 0.05);
  // A chart of a song the game has no music for loads where the editor is.
  Exported lost;
  lost.songName = "No Such Song";
  // One entry, shorter than a page. Its value would fit step 1, but the note is expected on step
  // 0: the index places it, not the value.
  lost.notesLeft = {-150};
  ASSERT_TRUE(files()->LoadChart(LaneChartFiles::Save(lost)));
  h.Step();
  EXPECT_EQ(GlobalDataSfutt::songNameToLoad, "Other Song");
  EXPECT_EQ(song()->songName->text(), "No Such Song");
  EXPECT_TRUE(Step(0, 0, 0)->isOn());
}

TEST_F(ChartEditorTest, OpeningWhatIsNoChartKeepsThePages) {
  OpenEditor("Kept");
  Click(0, 2, 2);
  // With the click still unsaved, Open would bring up the prompt instead of the browser.
  pages()->MarkSaved();
  const std::string bad = h.dataDir() + "/bad.json";
  Answers answers;
  Answer(answers);
  // Three ways to fail: an object with a tempo that is no number, text that is not JSON, and JSON
  // whose root is not an object.
  for (const std::string& text : {std::string("{\"bpm\":\"x\"}"), std::string("not json"), std::string("[]")}) {
    WriteText(bad, text);
    answers.path = bad;
    files()->Open();
    h.Step(3);
    EXPECT_TRUE(Step(0, 2, 2)->isOn()) << text;
    EXPECT_NE(files()->lastStatus().find("Not opened"), std::string::npos) << files()->lastStatus();
  }
  // A cancelled browser changes nothing either.
  answers.success = false;
  files()->Open();
  h.Step(3);
  EXPECT_TRUE(Step(0, 2, 2)->isOn());
}

TEST_F(ChartEditorTest, OpeningOverUnsavedPagesAsksFirst) {
  OpenEditor("Asked");
  Click(0, 0, 5);
  Exported other;
  other.songName = "Other";
  other.notesUp = std::vector<float>(16, 0.f);
  other.notesUp[3] = -450;
  const std::string path = LaneChartFiles::Save(other);
  Answers answers;
  answers.path = path;
  Answer(answers);
  files()->Open();
  h.Step(2);
  EXPECT_TRUE(LeavePrompt::IsOpen());
  // The question comes before the browser, so no file is picked while the answer is open.
  EXPECT_TRUE(answers.asked.empty());
  // The prompt serves opening as well as leaving: this goes on to the browser and not out of the
  // editor.
  LeavePrompt::instance->LeaveWithoutSaving();
  h.Step(3);
  ASSERT_EQ(answers.asked.size(), 1u);
  // The opened chart replaces the pages and is not merged into them.
  EXPECT_FALSE(Step(0, 0, 5)->isOn());
  EXPECT_TRUE(Step(0, 2, 3)->isOn());
}

TEST_F(ChartEditorTest, ALoadedChartLongerThanThePagesSaysWhatWasLeftOut) {
  OpenEditor("Long");
  Exported big;
  big.songName = "Long";
  // 101 pages, numbered 0 to 100, where the editor holds 0 to 98. Pages 99 and 100 are both
  // reported as left out, though 99 is empty.
  big.notesLeft = std::vector<float>(16 * 101, 0.f);
  big.holdNotesLeft = std::vector<std::int32_t>(16 * 101, 0);
  big.notesLeft[16 * 100] = -240000;  // page 100
  big.notesLeft[3] = -450;
  big.holdNotesLeft[3] = 500;
  big.holdNotesLeft[5] = 4;  // a hold without a note
  const std::string path = LaneChartFiles::Save(big);
  ASSERT_TRUE(files()->LoadChart(path));
  EXPECT_EQ(Hold(0, 0, 3)->HoldNoteTime, ToggleHoldNote::kMaxHoldNoteTime);
  // A length counts only where the step has a note, so the 4 at index 5 is dropped.
  EXPECT_EQ(Hold(0, 0, 5)->HoldNoteTime, 0);
  EXPECT_NE(files()->lastStatus().find("2 pages beyond the 99th were left out"), std::string::npos)
      << files()->lastStatus();
  EXPECT_NE(files()->lastStatus().find("cut to 64 pieces"), std::string::npos);
}

TEST_F(ChartEditorTest, SavingWithoutATitleSaysSo) {
  OpenEditor("");
  song()->songName->SetText("");
  EXPECT_FALSE(files()->Save());
  EXPECT_NE(files()->lastStatus().find("title"), std::string::npos);
  EXPECT_EQ(LaneChartFiles::LastSaved(), "");
}

TEST_F(ChartEditorTest, ExportWritesAChartOfThePlaySceneFormatWhereThePickerSays) {
  AddSong("Export Song", 2, false, 130, 3);
  OpenEditor("Export Song");
  Click(0, 1, 0);
  Click(0, 2, 6);
  Hold(0, 2, 6)->SetHoldNoteTime(3);
  pages()->ShowPage(2);
  Click(2, 3, 10);
  const std::string out = h.dataDir() + "/new folder/export.json";
  engine::Files::CreateDirectories(h.dataDir() + "/new folder");
  Answers answers;
  answers.path = out;
  Answer(answers);
  PressCtrl(KeyCode::E);
  h.Step(3);
  ASSERT_EQ(answers.asked.size(), 1u);
  EXPECT_EQ(answers.asked[0].mode, engine::FileBrowserMode::SaveFile);
  EXPECT_EQ(answers.asked[0].fileName, "Export Song.json");
  ASSERT_TRUE(engine::Files::IsFile(out)) << files()->lastStatus();
  // The file must match the exporter's text exactly, given the gathered pages and the song's
  // tempo, speed, title and opponent.
  EXPECT_EQ(engine::Files::ReadAllText(out),
            ExportLaneChart(files()->Gather(), 130, 3, "Export Song", "keeper").text);

  // Reading the file with the chart class itself checks that the format is understood, not just
  // that the text is as expected.
  VantrySong chart(out, VantrySong::DataReadType::AsLocalFile);
  EXPECT_EQ(chart.Bpm(), 130);
  EXPECT_EQ(chart.Speed(), 3);
  EXPECT_EQ(chart.Player1().value_or(""), "bf");
  EXPECT_EQ(chart.Player2().value_or(""), "keeper");
  EXPECT_EQ(chart.SongName().value_or(""), "Export Song");
  // Page 1 has no notes but keeps its section, so there is one section per page up to the last
  // used.
  ASSERT_EQ(chart.Sections.size(), 3u);
  for (const auto& s : chart.Sections) EXPECT_TRUE(s->MustHitSection());
  ASSERT_EQ(chart.Sections[0]->Notes.size(), 2u);
  ASSERT_EQ(chart.Sections[1]->Notes.size(), 0u);
  ASSERT_EQ(chart.Sections[2]->Notes.size(), 1u);
  // One step is a quarter of a beat in milliseconds, about 115.38 at tempo 130.
  const double step = 60000.0 / 130 / 4;
  EXPECT_NEAR(chart.Sections[0]->Notes[1]->Time.ToDouble(), 6 * step, 0.001);
  EXPECT_EQ(int(chart.Sections[0]->Notes[1]->Type), 2);
  // A hold of 3 pieces lasts 3.5 steps, about 403.8 ms.
  EXPECT_NEAR(chart.Sections[0]->Notes[1]->Length.ToDouble(), 3.5 * step, 0.01);
  // Times count from the start of the song, not of the section: page 2, step 10 is step 2 * 16 +
  // 10 = 42, about 4846.2 ms.
  EXPECT_NEAR(chart.Sections[2]->Notes[0]->Time.ToDouble(), 42 * step, 0.001);

  // Nothing to export is said so, and writes nothing.
  OpenEditor("Empty");
  EXPECT_FALSE(files()->ExportTo(h.dataDir() + "/empty.json"));
  EXPECT_NE(files()->lastStatus().find("no notes"), std::string::npos);
  EXPECT_FALSE(engine::Files::IsFile(h.dataDir() + "/empty.json"));
}

}  // namespace
}  // namespace chart_editor_test
