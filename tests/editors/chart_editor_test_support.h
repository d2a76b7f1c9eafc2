#pragma once
// The chart editor's and lane-array player's fixture: their real scenes in a headless
// harness (1/100 s a frame), the game's static state reset before and after, no content (plain
// shapes), stand-in menu and play scenes, and a song catalogue of test songs whose tracks are
// OGG files made here with sox.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "core/songdata.h"
#include "editors/chart_editor_files.h"
#include "editors/create_section.h"
#include "editors/export_song.h"
#include "editors/hold_note_menu.h"
#include "editors/leave_prompt.h"
#include "editors/section_id.h"
#include "editors/section_menager.h"
#include "editors/toggle_hold_note.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "scenes/game_statics.h"
#include "scenes/scene_table.h"

namespace chart_editor_test {

namespace fs = std::filesystem;
using engine::KeyCode;

// `seconds` of a quiet tone as OGG or MP3 (by the extension); false when the tools could not.
inline bool WriteTrack(const std::string& path, double seconds) {
  fs::create_directories(fs::path(path).parent_path());
  const bool mp3 = path.size() > 4 && path.substr(path.size() - 4) == ".mp3";
  const std::string cmd =
      mp3 ? "ffmpeg -v quiet -y -f lavfi -i 'sine=frequency=330:duration=" + std::to_string(seconds) +
                "' -ac 2 -ar 48000 '" + path + "'"
          : "sox -n -r 48000 -c 2 '" + path + "' synth " + std::to_string(seconds) + " sine 330 vol 0.1";
  return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0;
}

inline void WriteText(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A chart of the play scene's format with one note, at `bpm` and `speed`, sung by `player2`.
inline std::string SongChart(int bpm, int speed, const std::string& player2 = "keeper") {
  return "{\"song\":{\"song\":\"Test Song\",\"player1\":\"bf\",\"player2\":\"" + player2 + "\",\"bpm\":" +
         std::to_string(bpm) + ",\"speed\":" + std::to_string(speed) +
         ",\"needsVoices\":true,\"notes\":[{\"mustHitSection\":true,\"lengthInSteps\":16,\"sectionNotes\":[[500,0,0]]}]}}";
}

class ChartEditorTest : public ::testing::Test {
 protected:
  ChartEditorTest() : harness_(Fresh()), h(*harness_) {
    using namespace Gloamreel;
    savedRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(h.dataDir() + "/no-assets");
    RegisterScenes();
    engine::SceneManager::Register(kMenuScene, "Stand-in Menu", [](engine::Scene&) { engine::GameObject::Create("Menu Marker"); });
    engine::SceneManager::Register(kPlayScene, "Stand-in Play", [](engine::Scene&) { engine::GameObject::Create("Play Marker"); });
    SongCatalogue::SetGame(SongCatalogue{});
  }
  ~ChartEditorTest() override {
    harness_.reset();
    Gloamreel::GameStatics::ResetAll();
    engine::AssetPaths::SetRoot(savedRoot_);
  }

  // A stock song of the catalogue with its tracks (voices optional) and charts in `folder`.
  Gloamreel::CatalogueRow AddSong(const std::string& title, double seconds, bool voices, int bpm = 120, int speed = 3) {
    Gloamreel::CatalogueRow row;
    row.title = title;
    row.stage = 0;
    row.track = 0;
    const std::string folder = h.dataDir() + "/content/" + title;
    row.files.folder = folder;
    row.files.inst = folder + "/Inst.ogg";
    row.files.voices = voices ? folder + "/Voices.ogg" : folder + "/missing-voices.ogg";
    EXPECT_TRUE(WriteTrack(row.files.inst, seconds)) << "sox could not make a track";
    if (voices) EXPECT_TRUE(WriteTrack(row.files.voices, seconds));
    for (int d = 0; d < 3; ++d) row.files.charts[std::size_t(d)] = folder + "/chart.json";
    WriteText(folder + "/chart.json", SongChart(bpm, speed));
    std::vector<Gloamreel::CatalogueRow> rows = Gloamreel::SongCatalogue::Game().songs();
    rows.push_back(row);
    Gloamreel::SongCatalogue::SetGame(Gloamreel::SongCatalogue(rows));
    return row;
  }

  // Opens the editor on `title` and runs its first frames.
  void OpenEditor(const std::string& title = "DefaultSusName") {
    Gloamreel::GlobalDataSfutt::songNameToLoad = title;
    h.LoadScene(Gloamreel::kChartEditorScene);
    h.Step(2);
    ASSERT_NE(song(), nullptr);
    ASSERT_NE(pages(), nullptr);
  }
  bool RunUntilLoaded() {
    return h.RunUntilReady([this] { return song() && song()->songLoaded; });
  }

  Gloamreel::ExportSong* song() const { return Gloamreel::ExportSong::instance.Get(); }
  Gloamreel::SectionMenager* pages() const { return Gloamreel::SectionMenager::instance.Get(); }
  Gloamreel::ChartEditorFiles* files() const { return Gloamreel::ChartEditorFiles::instance.Get(); }
  Gloamreel::HoldNoteMenu* holdMenu() const {
    engine::GameObject* go = engine::GameObject::Find(Gloamreel::HoldNoteMenu::kObjectName);
    return go ? go->GetComponent<Gloamreel::HoldNoteMenu>() : nullptr;
  }
  Gloamreel::CreateSectionLane* Lane(int page, int lane) const {
    Gloamreel::SectionId* p = pages()->Page(page);
    return p ? p->lanes()[std::size_t(lane)] : nullptr;
  }
  engine::Toggle* Step(int page, int lane, int step) const { return Lane(page, lane)->StepToggle(step); }
  Gloamreel::ToggleHoldNote* Hold(int page, int lane, int step) const { return Lane(page, lane)->StepHold(step); }
  // Switches a step as a click does (the toggle tells its lane) and picks it for the hold panel.
  void Click(int page, int lane, int step) {
    engine::Toggle* t = Step(page, lane, step);
    t->SetIsOn(!t->isOn());
    t->Select();
    h.Step();
  }
  void Press(KeyCode key) {
    h.input().KeyDownAt(h.now(), key);
    h.Step();
    h.input().KeyUpAt(h.now(), key);
    h.Step();
  }
  void PressCtrl(KeyCode key) {
    h.input().KeyDownAt(h.now(), KeyCode::LeftControl);
    h.Step();
    Press(key);
    h.input().KeyUpAt(h.now(), KeyCode::LeftControl);
    h.Step();
  }
  bool Marker(const char* name) const { return engine::GameObject::Find(name) != nullptr; }

 private:
  static std::unique_ptr<engine::testing::Harness> Fresh() {
    Gloamreel::GameStatics::ResetAll();
    engine::testing::HarnessOptions o;
    o.step = 0.01;
    return std::make_unique<engine::testing::Harness>(o);
  }
  std::unique_ptr<engine::testing::Harness> harness_;
  std::string savedRoot_;

 protected:
  engine::testing::Harness& h;
};

}  // namespace chart_editor_test
