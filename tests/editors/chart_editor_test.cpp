// The chart editor as a modder uses it: the 99 pages and their counter, the step toggles and
// their position values, holds and the hold panel, clearing a page, the music (loading,
// playing, scrubbing), the fields, and leaving (asking first when something is unsaved).
#include "tests/editors/chart_editor_test_support.h"

#include "engine/audio/audio_source.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/input_field.h"
#include "menus/main_menu.h"
#include "menus/menu_menager.h"
#include "scenes/menu_scene.h"

namespace chart_editor_test {
namespace {

using namespace Gloamreel;

int ShownPages(const SectionMenager& nav) {
  int n = 0;
  for (const auto& page : nav.sectionView) n += page && page->activeInHierarchy();
  return n;
}

TEST_F(ChartEditorTest, NinetyNinePagesOneShownAndTheCounterStopsAtEachEnd) {
  OpenEditor();
  SectionMenager& nav = *pages();
  ASSERT_EQ(nav.sectionView.size(), 99u);
  EXPECT_EQ(ShownPages(nav), 1);
  for (int i = 0; i < 99; ++i) EXPECT_EQ(nav.Page(i)->currentSectionId, i);

  for (int i = 0; i < 120; ++i) nav.AddSectionId();
  h.Step();
  EXPECT_EQ(nav.sectionId, 98);
  EXPECT_EQ(nav.counter->text, "98");
  EXPECT_EQ(nav.highestSectionIdSelected, 98);
  EXPECT_EQ(ShownPages(nav), 1);
  EXPECT_TRUE(nav.sectionView[98]->activeInHierarchy());

  for (int i = 0; i < 120; ++i) nav.SubtractSectionId();
  h.Step();
  EXPECT_EQ(nav.sectionId, 0);
  EXPECT_EQ(nav.counter->text, "0");
  EXPECT_EQ(nav.highestSectionIdSelected, 98);
  EXPECT_TRUE(nav.sectionView[0]->activeInHierarchy());

  // The keys page too, within the same limits.
  Press(KeyCode::PageDown);
  Press(KeyCode::RightArrow);
  EXPECT_EQ(nav.counter->text, "2");
  Press(KeyCode::PageUp);
  Press(KeyCode::LeftArrow);
  Press(KeyCode::LeftArrow);
  EXPECT_EQ(nav.sectionId, 0);
  EXPECT_EQ(ShownPages(nav), 1);
}

TEST_F(ChartEditorTest, StepsGiveThePositionValuesOfTheirPageAndStep) {
  OpenEditor();
  struct Case {
    int page, lane, step;
    float value;
  };
  const Case cases[] = {{0, 0, 0, 0.1f}, {0, 1, 1, -150.f}, {1, 2, 0, -2400.f},
                        {98, 3, 15, -(2400.f * 98 + 150.f * 15)}, {5, 0, 7, -(2400.f * 5 + 150.f * 7)}};
  for (const Case& c : cases) {
    pages()->ShowPage(c.page);
    h.Step();
    Click(c.page, c.lane, c.step);
    CreateSectionLane* lane = Lane(c.page, c.lane);
    EXPECT_EQ(lane->SectionId, c.page);
    ASSERT_EQ(lane->noteTime.size(), 16u);
    EXPECT_FLOAT_EQ(lane->noteTime[std::size_t(c.step)], c.value) << c.page << "/" << c.step;
    EXPECT_TRUE(lane->Values[std::size_t(c.step)]);
    // Every other step of the lane is empty.
    for (int k = 0; k < 16; ++k)
      if (k != c.step) EXPECT_EQ(lane->noteTime[std::size_t(k)], 0.f) << k;
  }
  // Switched off again, the step is empty.
  Click(5, 0, 7);
  EXPECT_EQ(Lane(5, 0)->noteTime[7], 0.f);
  EXPECT_TRUE(pages()->hasUnsavedChanges());
}

TEST_F(ChartEditorTest, TheHoldPanelEditsThePickedNoteAndANoteSwitchedOffLosesItsHold) {
  OpenEditor();
  HoldNoteMenu* menu = holdMenu();
  ASSERT_NE(menu, nullptr);
  // Nothing picked: the buttons do nothing.
  menu->AddToCounter();
  menu->SubtToCounter();
  h.Step();
  EXPECT_EQ(menu->counter->text, "-");

  Click(0, 2, 4);
  ToggleHoldNote* hold = Hold(0, 2, 4);
  EXPECT_EQ(menu->lastPlacedNote.Get(), hold);
  h.Step();
  EXPECT_EQ(menu->selection->text, "Up lane, step 4 of page 0");
  menu->SubtToCounter();  // nothing below 0
  for (int i = 0; i < 3; ++i) menu->AddToCounter();
  h.Step();
  EXPECT_EQ(hold->HoldNoteTime, 3);
  EXPECT_EQ(hold->markerCount(), 3);
  EXPECT_EQ(menu->counter->text, "3");
  // The lane takes the new length when it is next recomputed.
  EXPECT_EQ(Lane(0, 2)->HoldTime[4], 0);
  Lane(0, 2)->UpdateList();
  EXPECT_EQ(Lane(0, 2)->HoldTime[4], 3);
  menu->SubtToCounter();
  EXPECT_EQ(hold->HoldNoteTime, 2);
  EXPECT_EQ(hold->markerCount(), 2);
  // A hold changed after saving is unsaved again (leaving would ask); a press that changes
  // nothing is not a change.
  pages()->MarkSaved();
  menu->AddToCounter();
  EXPECT_TRUE(pages()->hasUnsavedChanges());
  menu->SubtToCounter();
  Click(0, 1, 9);
  Click(0, 1, 9);
  pages()->MarkSaved();
  menu->SubtToCounter();  // the picked step holds no hold to shorten
  EXPECT_FALSE(pages()->hasUnsavedChanges());
  Press(KeyCode::Escape);
  EXPECT_TRUE(Marker("Menu Marker")) << "nothing to ask about";
  OpenEditor();
  Click(0, 2, 4);
  menu = holdMenu();
  hold = Hold(0, 2, 4);
  pages()->MarkSaved();
  menu->AddToCounter();
  menu->AddToCounter();
  Press(KeyCode::Escape);
  EXPECT_TRUE(LeavePrompt::IsOpen()) << "only a hold changed, and leaving asks";
  EXPECT_FALSE(Marker("Menu Marker"));
  Press(KeyCode::Escape);

  // Holds stop at 64 pieces.
  for (int i = 0; i < 80; ++i) menu->AddToCounter();
  EXPECT_EQ(hold->HoldNoteTime, ToggleHoldNote::kMaxHoldNoteTime);
  EXPECT_EQ(hold->markerCount(), 64);

  // Off: length and markers gone by the next frame.
  Click(0, 2, 4);
  EXPECT_EQ(hold->HoldNoteTime, 0);
  h.Step();
  EXPECT_EQ(hold->markerCount(), 0);
  int markersLeft = 0;
  for (const auto& child : Step(0, 2, 4)->gameObject().children()) markersLeft += child->CompareTag("HoldNote");
  EXPECT_EQ(markersLeft, 0);
  EXPECT_EQ(Lane(0, 2)->HoldTime[4], 0);
}

TEST_F(ChartEditorTest, ClicksSwitchStepsAndARightClickOnlyPicksTheNote) {
  OpenEditor();
  h.Step();
  // Step k of lane l on screen (the grid's lower-left corner is at 472, 76; rows of 34, lanes of 84).
  auto at = [](int lane, int step) { return engine::Vector2{472 + 84.f * (lane + 0.5f), 76 + 544 - 34.f * (step + 0.5f)}; };
  auto click = [&](engine::Vector2 p, int button) {
    engine::ScriptedEvent move{engine::ScriptedEvent::Kind::MouseMove, h.now()};
    move.position = p;
    h.input().Add(move);
    h.Step();
    engine::ScriptedEvent down{engine::ScriptedEvent::Kind::MouseDown, h.now()};
    down.position = p;
    down.button = button;
    h.input().Add(down);
    h.Step();
    engine::ScriptedEvent up = down;
    up.kind = engine::ScriptedEvent::Kind::MouseUp;
    up.atSeconds = h.now();
    h.input().Add(up);
    h.Step(2);
  };
  click(at(1, 3), 0);
  EXPECT_TRUE(Step(0, 1, 3)->isOn());
  EXPECT_EQ(holdMenu()->lastPlacedNote.Get(), Hold(0, 1, 3));
  click(at(3, 9), 0);
  EXPECT_TRUE(Step(0, 3, 9)->isOn());
  EXPECT_EQ(holdMenu()->lastPlacedNote.Get(), Hold(0, 3, 9));
  // A right click picks the first note again and leaves it on.
  click(at(1, 3), 1);
  EXPECT_TRUE(Step(0, 1, 3)->isOn());
  EXPECT_EQ(holdMenu()->lastPlacedNote.Get(), Hold(0, 1, 3));
  EXPECT_FLOAT_EQ(Lane(0, 1)->noteTime[3], -450.f);
}

TEST_F(ChartEditorTest, ClearingAPageSwitchesOffAllItsSteps) {
  OpenEditor();
  pages()->ShowPage(3);
  h.Step();
  for (int lane = 0; lane < 4; ++lane)
    for (int k = 0; k < 16; ++k) Step(3, lane, k)->SetIsOn(true);
  Hold(3, 1, 2)->SetHoldNoteTime(4);
  Click(0, 0, 0);  // another page is left alone
  pages()->ShowPage(3);
  pages()->CallFuncion();
  h.Step();
  for (int lane = 0; lane < 4; ++lane) {
    for (int k = 0; k < 16; ++k) EXPECT_FALSE(Step(3, lane, k)->isOn()) << lane << "/" << k;
    EXPECT_EQ(Lane(3, lane)->noteTime, std::vector<float>(16, 0.f)) << lane;
  }
  EXPECT_EQ(Hold(3, 1, 2)->HoldNoteTime, 0);
  EXPECT_TRUE(Step(0, 0, 0)->isOn());
}

TEST_F(ChartEditorTest, OpenedOnASongTheFieldsAndTheClockTakeItsChart) {
  AddSong("Test Song", 3, true, 128, 3);
  Songdata::Initialize(102);  // the menu's tempo
  OpenEditor("Test Song");
  EXPECT_EQ(song()->songName->text(), "Test Song");
  EXPECT_EQ(song()->bpm->text(), "128");
  EXPECT_EQ(song()->scrollSpeed->text(), "3");
  EXPECT_EQ(Songdata::bpm, 128.f);
  EXPECT_EQ(song()->opponent(), "keeper");
  // The navigator's tempo field is the editor's own.
  EXPECT_EQ(pages()->bpm.Get(), song()->bpm.Get());
  ASSERT_TRUE(RunUntilLoaded());
  ASSERT_NE(song()->inst->clip(), nullptr);
  EXPECT_NEAR(song()->inst->clip()->length(), 3.0, 0.05);
  ASSERT_NE(song()->voices->clip(), nullptr);
}

TEST_F(ChartEditorTest, OpenedOnAModSongItPlaysTheModsTracksNotTheStockSongOfItsTitle) {
  AddSong("Twin", 3, true, 128, 3);
  // The mod's song of the same title, in M/Songs/S, at its own tempo, as MP3.
  const std::string mod = h.dataDir() + "/Mods/Twins Of The Night Market";
  CatalogueRow row;
  row.title = "Twin";
  row.mod = "Twins Of The Night Market";
  row.modPath = mod;
  row.files.folder = mod + "/Songs/Twin";
  row.files.inst = row.files.folder + "/Inst.mp3";
  ASSERT_TRUE(WriteTrack(row.files.inst, 1.5));
  for (int d = 0; d < 3; ++d) row.files.charts[std::size_t(d)] = row.files.folder + "/normal.json";
  WriteText(row.files.folder + "/normal.json", SongChart(90, 2, "moth"));
  std::vector<CatalogueRow> rows = SongCatalogue::Game().songs();
  rows.push_back(row);
  SongCatalogue::SetGame(SongCatalogue(rows));

  GlobalDataSfutt::songPath = mod;
  OpenEditor("Twin");
  EXPECT_EQ(song()->bpm->text(), "90");
  EXPECT_EQ(song()->opponent(), "moth");
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_NEAR(song()->inst->clip()->length(), 1.5, 0.1);
  EXPECT_EQ(song()->voices->clip(), nullptr) << "the mod song has no voices; the stock song's are not taken";
  // The Music list shows the song with its mod's name, whole, before the arrow.
  auto* music = engine::GameObject::Find("Music")->GetComponent<engine::Dropdown>();
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->captionText->text, "Twin  (Twins Of The Night Market)");
  const float room = engine::RectTransform::Of(music->captionText->gameObject())->rect().width;
  EXPECT_GT(room, 100.f);
  EXPECT_LE(music->captionText->PreferredSize(0).x, room);
}

TEST_F(ChartEditorTest, OpenedOnNoSongTheClockKeepsItsTempo) {
  Songdata::Initialize(102);
  OpenEditor("Nothing Like It");
  EXPECT_EQ(song()->bpm->text(), "102");
  EXPECT_EQ(Songdata::bpm, 102.f);
  EXPECT_EQ(song()->scrollSpeed->text(), "7");
  EXPECT_EQ(song()->songName->text(), "Nothing Like It");
  // Started on its own the clock held no tempo at all: the record's 150.
  Songdata::ResetAll();
  OpenEditor("Nothing Like It");
  EXPECT_EQ(Songdata::bpm, 150.f);
  // No music: the statistics line says why, and the editor goes on working.
  h.RunFor(0.5);
  EXPECT_FALSE(song()->songLoaded);
  EXPECT_NE(song()->songStats->text.find("No music for \"Nothing Like It\""), std::string::npos) << song()->songStats->text;
  Click(0, 0, 1);
  EXPECT_FLOAT_EQ(Lane(0, 0)->noteTime[1], -150.f);
}

TEST_F(ChartEditorTest, ScrubbingBackStartsTheClockAgainAndForwardDoesNot) {
  AddSong("Test Song", 6, true, 120);
  OpenEditor("Test Song");
  ASSERT_TRUE(RunUntilLoaded());
  engine::AudioSource* inst = song()->inst.Get();
  engine::AudioSource* voices = song()->voices.Get();
  Press(KeyCode::Space);
  EXPECT_TRUE(inst->isPlaying());
  EXPECT_TRUE(voices->isPlaying());
  h.RunFor(1.6);
  ASSERT_GE(Songdata::beatNumber, 3);
  auto wheel = [&](float steps) {
    engine::ScriptedEvent e{engine::ScriptedEvent::Kind::Scroll, h.now()};
    e.position = {0, steps};
    h.input().Add(e);
    h.Step();
  };
  const double before = inst->time();
  const int beats = Songdata::beatNumber;
  wheel(-5);  // down: half a second on
  EXPECT_NEAR(inst->time(), before + 0.5 + 0.01, 0.02);
  EXPECT_NEAR(voices->time(), inst->time(), 0.011);
  EXPECT_GE(Songdata::beatNumber, beats) << "a forward scrub keeps the clock's count";

  const double ahead = inst->time();
  wheel(10);  // up: a second back
  EXPECT_NEAR(inst->time(), ahead - 1.0 + 0.01, 0.02);
  EXPECT_EQ(Songdata::beatNumber, 0) << "a backward scrub starts the clock again";
  EXPECT_EQ(Songdata::barNumber, 0);
  h.RunFor(0.2);
  EXPECT_GE(Songdata::beatNumber, 1) << "and it catches up";

  // Scrubbing stays within the music.
  wheel(1000);
  EXPECT_NEAR(inst->time(), 0.0, 0.02);
  wheel(-1000);
  EXPECT_NEAR(inst->time(), inst->clip()->length(), 0.02);

  // At the end the music has stopped; Space plays it again from where the wheel puts it, and
  // pauses both tracks. The statistics line shows the clock.
  h.Step(3);
  EXPECT_FALSE(inst->isPlaying());
  wheel(30);
  Press(KeyCode::Space);
  EXPECT_TRUE(inst->isPlaying());
  EXPECT_NEAR(inst->time(), inst->clip()->length() - 3.0, 0.05);
  Press(KeyCode::Space);
  EXPECT_FALSE(inst->isPlaying());
  EXPECT_FALSE(voices->isPlaying());
  h.Step();
  const std::string& stats = song()->songStats->text;
  EXPECT_EQ(stats.rfind("Bpm:120\nSong Time:", 0), 0u) << stats;
  EXPECT_NE(stats.find("/6\nBeat:"), std::string::npos) << stats;
  EXPECT_NE(stats.find("\nBar:"), std::string::npos);
  EXPECT_NE(stats.find("\nSection:"), std::string::npos);
}

TEST_F(ChartEditorTest, TheStatisticsLineInItsFormat) {
  EXPECT_EQ(ExportSong::StatsLine(120, 1.23449, 67.7, 2, 9, 0), "Bpm:120\nSong Time:1.234/67.7\nBeat:2\nBar:9\nSection:0");
  EXPECT_EQ(ExportSong::StatsLine(112, 2.0006, 43.3571666666667, 0, 0, 0), "Bpm:112\nSong Time:2.001/43.35717\nBeat:0\nBar:0\nSection:0");
  EXPECT_EQ(ExportSong::StatsLine(130.5f, 0, 3, 0, 0, 0), "Bpm:130.5\nSong Time:0/3\nBeat:0\nBar:0\nSection:0");
}

TEST_F(ChartEditorTest, WithoutVoicesTheInstrumentalPlaysAloneAndTheVoicesAreNeverTouched) {
  AddSong("Solo", 4, false);
  OpenEditor("Solo");
  ASSERT_TRUE(RunUntilLoaded());
  EXPECT_EQ(song()->voices->clip(), nullptr);
  Press(KeyCode::Space);
  EXPECT_TRUE(song()->inst->isPlaying());
  engine::ScriptedEvent e{engine::ScriptedEvent::Kind::Scroll, h.now()};
  e.position = {0, -5};
  h.input().Add(e);
  h.RunFor(0.3);
  EXPECT_EQ(song()->voices->clip(), nullptr);
  EXPECT_EQ(song()->voices->time(), 0.0);
  EXPECT_FALSE(h.LogContains(engine::LogLevel::Error, "voices"));
}

TEST_F(ChartEditorTest, AnInstrumentalThatCannotBeLoadedEndsTheWaitWithTheReason) {
  CatalogueRow row = AddSong("Broken", 2, false);
  WriteText(row.files.inst, "this is no sound file");
  OpenEditor("Broken");
  h.RunFor(1.0);
  EXPECT_FALSE(song()->songLoaded);
  const std::string& line = song()->songStats->text;
  EXPECT_NE(line.find("could not be loaded"), std::string::npos) << line;
  EXPECT_NE(line.find(row.files.inst), std::string::npos) << line;
  // Space and the wheel do nothing; paging and leaving still work.
  Press(KeyCode::Space);
  pages()->AddSectionId();
  h.Step();
  EXPECT_EQ(pages()->counter->text, "1");
  Press(KeyCode::Escape);
  EXPECT_TRUE(Marker("Menu Marker"));
}

TEST_F(ChartEditorTest, ReturnAndEscapeLeaveWhileTheMusicLoads) {
  AddSong("Long", 40, true);
  for (KeyCode key : {KeyCode::Return, KeyCode::Escape}) {
    GlobalDataSfutt::songNameToLoad = "Long";
    h.LoadScene(kChartEditorScene);
    ASSERT_NE(song(), nullptr);
    ASSERT_FALSE(song()->songLoaded);
    h.input().KeyDownAt(h.now(), key);
    h.Step(2);
    EXPECT_TRUE(Marker(key == KeyCode::Return ? "Play Marker" : "Menu Marker"));
    EXPECT_EQ(song(), nullptr);
    h.input().KeyUpAt(h.now(), key);
    h.Step();
  }
}

TEST_F(ChartEditorTest, LeavingWithUnsavedPagesAsksFirst) {
  OpenEditor("Asking");
  // Nothing changed: Escape leaves at once.
  Press(KeyCode::Escape);
  EXPECT_TRUE(Marker("Menu Marker"));

  OpenEditor("Asking");
  Click(0, 0, 3);
  Press(KeyCode::Escape);
  EXPECT_TRUE(LeavePrompt::IsOpen());
  EXPECT_TRUE(LeavePrompt::instance->panel->activeSelf());
  EXPECT_FALSE(Marker("Menu Marker"));
  Press(KeyCode::Escape);  // stay
  EXPECT_FALSE(LeavePrompt::IsOpen());
  EXPECT_FALSE(Marker("Menu Marker"));
  EXPECT_TRUE(Step(0, 0, 3)->isOn());

  Press(KeyCode::Escape);
  LeavePrompt::instance->LeaveWithoutSaving();
  h.Step();
  EXPECT_TRUE(Marker("Menu Marker"));
  EXPECT_FALSE(engine::Files::IsFile(engine::Files::PersistentDataPath() + "/lanecharts/Asking.json"));

  // Return asks too; Return again saves and goes on to the play scene.
  OpenEditor("Asking");
  Click(0, 1, 2);
  Press(KeyCode::Return);
  EXPECT_TRUE(LeavePrompt::IsOpen());
  EXPECT_FALSE(Marker("Play Marker"));
  Press(KeyCode::Return);
  EXPECT_TRUE(Marker("Play Marker"));
  EXPECT_TRUE(engine::Files::IsFile(engine::Files::PersistentDataPath() + "/lanecharts/Asking.json"));
}

TEST_F(ChartEditorTest, BackInTheMenuTheToolsListIsOpenAgain) {
  RegisterMenuScene();  // the real menu, past its title as after any visit
  MenuMenager::isStartMenuActive = true;
  OpenEditor("Back");
  Press(KeyCode::Escape);
  h.Step(2);
  MenuMenager* menu = MenuMenager::instance.Get();
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->currentMenu, 1);
  ASSERT_NE(menu->mainMenuScript.Get(), nullptr);
  EXPECT_TRUE(menu->mainMenu->activeInHierarchy());
  EXPECT_TRUE(menu->mainMenuScript->toolsList->activeInHierarchy());
  EXPECT_FALSE(menu->freeplayMenu->activeInHierarchy());
  EXPECT_FALSE(MenuMenager::backFromTool);
}

TEST_F(ChartEditorTest, ReturnAndEscapeTypedIntoAFieldEditTheField) {
  OpenEditor("Typing");
  engine::InputField* title = song()->songName.Get();
  title->Select();
  title->ActivateInputField();
  h.Step();
  h.input().Add({engine::ScriptedEvent::Kind::Text, h.now(), -1, KeyCode::None, 0, 0, {}, " Remix"});
  h.Step();
  Press(KeyCode::Return);  // ends the editing
  EXPECT_EQ(title->text(), "Typing Remix");
  EXPECT_FALSE(title->isFocused());
  EXPECT_FALSE(Marker("Play Marker"));
  EXPECT_FALSE(LeavePrompt::IsOpen());

  title->ActivateInputField();
  h.Step();
  h.input().Add({engine::ScriptedEvent::Kind::Text, h.now(), -1, KeyCode::None, 0, 0, {}, "!!"});
  h.Step();
  Press(KeyCode::Escape);  // puts the text back
  EXPECT_EQ(title->text(), "Typing Remix");
  EXPECT_FALSE(Marker("Menu Marker"));
  EXPECT_FALSE(LeavePrompt::IsOpen());
  // The changed title counts as unsaved.
  EXPECT_TRUE(pages()->hasUnsavedChanges());
}

TEST_F(ChartEditorTest, TheTempoFieldDrivesTheClockAndRefusesWhatIsNoTempo) {
  OpenEditor("Tempo");
  engine::InputField* bpm = song()->bpm.Get();
  bpm->SetText("90");
  bpm->onEndEdit.Invoke("90");
  EXPECT_EQ(Songdata::bpm, 90.f);
  EXPECT_DOUBLE_EQ(song()->tempo(), 90);
  for (const char* bad : {"0", "-5", "", "1000"}) {
    bpm->SetText(bad);
    bpm->onEndEdit.Invoke(bad);
    EXPECT_EQ(Songdata::bpm, 90.f) << bad;
    EXPECT_EQ(bpm->text(), "90") << bad;
    EXPECT_NE(files()->lastStatus().find("tempo"), std::string::npos) << files()->lastStatus();
  }
  song()->scrollSpeed->onEndEdit.Invoke("2.5");
  EXPECT_DOUBLE_EQ(song()->speed(), 2.5);
}

}  // namespace
}  // namespace chart_editor_test
