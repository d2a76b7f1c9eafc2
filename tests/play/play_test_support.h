#pragma once
// The play-scene suites' fixture: a headless harness with a 1 ms frame step (so every timing
// rule can be checked to the millisecond), the game's static state reset, the scene table
// registered with the test stage at stage index 0 and a stand-in menu scene, and no content
// (the play scene draws plain shapes).
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/songdata.h"
#include "engine/io/asset_paths.h"
#include "engine/platform/advert.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "play/camera_controller.h"
#include "play/countdown.h"
#include "play/gf_bop.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/player.h"
#include "play/song_time_bar.h"
#include "play/stage_settings.h"
#include "play/title_catalogue.h"
#include "scenes/play_scene.h"
#include "scenes/play_scene_art.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"

namespace play_test {

// One section of a chart: its owner, notes as exact text triples, an optional tempo change.
struct Section {
  bool mustHit = true;
  std::vector<std::array<std::string, 3>> notes;
  std::optional<long> bpm;
  std::optional<bool> changeBpm;
};

inline std::string Chart(long bpm, long speed, const std::vector<Section>& sections,
                         const std::string& player2 = "dad") {
  std::string s = "{\"song\":{\"player2\":\"" + player2 + "\",\"player1\":\"bf\",\"speed\":" + std::to_string(speed) +
                  ",\"needsVoices\":true,\"song\":\"Test Song\",\"notes\":[";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& sec = sections[i];
    if (i) s += ",";
    s += std::string("{\"mustHitSection\":") + (sec.mustHit ? "true" : "false") +
         ",\"typeOfSection\":0,\"lengthInSteps\":16,\"sectionNotes\":[";
    for (std::size_t j = 0; j < sec.notes.size(); ++j) {
      if (j) s += ",";
      s += "[" + sec.notes[j][0] + "," + sec.notes[j][1] + "," + sec.notes[j][2] + "]";
    }
    s += "]";
    if (sec.bpm) s += ",\"bpm\":" + std::to_string(*sec.bpm);
    if (sec.changeBpm) s += std::string(",\"changeBPM\":") + (*sec.changeBpm ? "true" : "false");
    s += "}";
  }
  s += "],\"bpm\":" + std::to_string(bpm) + ",\"sections\":" + std::to_string(sections.size()) + "}}";
  return s;
}

inline std::array<std::string, 3> N(const std::string& t, const std::string& lane, const std::string& len = "0") {
  return {t, lane, len};
}

class PlayTest : public ::testing::Test {
 protected:
  explicit PlayTest(double step = 0.001) : h(Options(step)) {
    using namespace Gloamreel;
    savedStages_ = GlobalDataSfutt::stages;
    GlobalDataSfutt::ResetAll();
    Songdata::ResetAll();
    Player::ResetAll();
    LoadSong::ResetAll();
    HealthBar::ResetAll();
    StageSettings::ResetAll();
    SongTimeBar::ResetAll();
    CameraController::ResetAll();
    TestStage::ResetAll();
    engine::Adverts::ResetAll();
    TitleCatalogue::Set({});
    engine::AssetPaths::SetRoot(h.dataDir() + "/no-assets");
    PlaySceneArt::ResetCache();
    RegisterScenes();
    TestStage::UseForStage(0);
    engine::SceneManager::Register(0, "Stand-in Menu", [](engine::Scene&) { engine::GameObject::Create("Menu Marker"); });
  }
  static engine::testing::HarnessOptions Options(double step) {
    engine::testing::HarnessOptions o;
    o.step = step;
    return o;
  }
  ~PlayTest() override {
    Gloamreel::GlobalDataSfutt::stages = savedStages_;
    Gloamreel::TitleCatalogue::ResetAll();
    Gloamreel::PlaySceneArt::ResetCache();
    Gloamreel::LoadSong::ResetAll();
  }

  // Loads the play scene with `chart` on the test stage and an instrumental of `seconds`.
  void Play(const std::string& chart, double seconds = 10) {
    Gloamreel::TestStage::SetSong(chart, Gloamreel::TestStage::SilentClip(seconds));
    h.LoadScene(Gloamreel::kPlayScene);
  }
  Gloamreel::LoadSong* song() const { return Gloamreel::LoadSong::instance.Get(); }
  Gloamreel::HealthBar* hud() const { return Gloamreel::HealthBar::instance.Get(); }
  // Runs until the music has started (false if it never does within 10 s).
  bool RunUntilStarted() {
    return h.RunUntil([this] { return song() && song()->songStarted; }, 10000 / StepMs());
  }
  // Runs until the song stopwatch shows `ms`.
  bool RunUntilStopwatch(long long ms) {
    return h.RunUntil([&] { return song() && song()->songStarted && song()->stopwatch.ElapsedMilliseconds() >= ms; },
                      int(ms + 10000) / StepMs());
  }
  bool MenuLoaded() const { return engine::GameObject::Find("Menu Marker") != nullptr; }
  int StepMs() const { return 1; }

  engine::testing::Harness h;

 private:
  std::array<std::string, 11> savedStages_;
};

// Records every judgement the song reports, with the stopwatch at the call.
struct Judgement {
  long long at;
  float time;
  int lane;
  bool playerOne;
  bool hold;
  std::string result;
};

inline std::vector<Judgement>& RecordJudgements() {
  static std::vector<Judgement> list;
  list.clear();
  Gloamreel::LoadSong::judgementListener = [](const Gloamreel::NoteObject& n, const char* r) {
    auto* s = Gloamreel::LoadSong::instance.Get();
    list.push_back({s ? s->stopwatch.ElapsedMilliseconds() : -1, n.strumTime, n.type, n.mustHit, n.susNote, r});
  };
  return list;
}

}  // namespace play_test
