#pragma once
// The play-scene suites' fixture: the real play scene on the test stage (at stage index 0) in a
// headless harness with a 1 ms frame step by default, so every timing rule can be checked to
// the millisecond and presses land on exact song-stopwatch times; the game's static state reset
// before and after; no content (the play scene draws plain shapes); a stand-in menu scene; and
// a fixed random seed. Helpers write charts, press keys at stopwatch times and record what the
// song judged.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/song_catalogue.h"
#include "core/songdata.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/key_code.h"
#include "engine/io/asset_paths.h"
#include "engine/platform/advert.h"
#include "engine/platform/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "play/animation_system.h"
#include "play/bf_animations.h"
#include "play/camera_controller.h"
#include "play/countdown.h"
#include "play/gf_bop.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/note_object.h"
#include "play/pause_screen.h"
#include "play/player.h"
#include "play/song_time_bar.h"
#include "play/stage_settings.h"
#include "scenes/game_statics.h"
#include "scenes/play_scene.h"
#include "scenes/play_scene_art.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"

namespace play_test {

using engine::KeyCode;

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

// One note of a test chart: time (ms), chart lane value, hold length (ms).
struct ChartNote {
  double time;
  int lane;
  double length = 0;
};
struct ChartSection {
  bool mustHit = true;
  std::vector<ChartNote> notes;
};

// Chart text with the given tempo and sections (speed 2, opponent "dad").
inline std::string ChartJson(int bpm, const std::vector<ChartSection>& sections) {
  std::string s = "{\"song\":{\"player2\":\"dad\",\"player1\":\"bf\",\"speed\":2,\"needsVoices\":true,"
                  "\"song\":\"Test\",\"bpm\":" + std::to_string(bpm) + ",\"notes\":[";
  for (std::size_t i = 0; i < sections.size(); ++i) {
    if (i) s += ",";
    s += std::string("{\"mustHitSection\":") + (sections[i].mustHit ? "true" : "false") +
         ",\"lengthInSteps\":16,\"sectionNotes\":[";
    for (std::size_t j = 0; j < sections[i].notes.size(); ++j) {
      const ChartNote& n = sections[i].notes[j];
      if (j) s += ",";
      char buf[96];
      std::snprintf(buf, sizeof buf, "[%g,%d,%g]", n.time, n.lane, n.length);
      s += buf;
    }
    s += "]}";
  }
  return s + "]}}";
}

// A controller with empty states of the given names (and bool parameters), for reading which
// state a character or receptor was asked to play.
inline std::shared_ptr<engine::RuntimeAnimatorController> StatesController(const std::vector<std::string>& states,
                                                                         const std::vector<std::string>& bools = {}) {
  std::string json = "{\"name\":\"test\",\"parameters\":[";
  for (std::size_t i = 0; i < bools.size(); ++i) json += (i ? "," : "") + ("{\"name\":\"" + bools[i] + "\",\"type\":\"bool\"}");
  json += "],\"clips\":{\"Empty\":{\"length\":5}},\"states\":[";
  for (std::size_t i = 0; i < states.size(); ++i)
    json += (i ? "," : "") + ("{\"name\":\"" + states[i] + "\",\"clip\":\"Empty\"}");
  json += "]}";
  return engine::AnimatorController::FromJson(json, "test controller");
}

inline std::vector<std::string> BfStates() {
  std::vector<std::string> s{"Bf-Idle-static"};
  for (const char* d : {"Left", "Down", "Up", "Right"}) {
    s.push_back(std::string("BF Sing ") + d);
    s.push_back(std::string("BF Sing ") + d + " Miss");
  }
  return s;
}

inline std::string StateOf(engine::Animator* a) { return a ? a->GetCurrentAnimatorStateInfo(0).name : "(none)"; }

// What LoadSong reported for one judged note.
struct Judged {
  long long ms;  // the song time it was judged at (-1 without a song)
  float strumTime;
  int lane;
  bool mustHit;
  bool hold;
  std::string result;  // "Sick" .. "Shit", "Miss" ("Hold" for a piece hit, as StartSong records)
};

class PlayTest : public ::testing::Test {
 protected:
  explicit PlayTest(double step = 0.001) : harness_(FreshHarness(step)), h(*harness_) {
    using namespace Gloamreel;
    savedRoot_ = engine::AssetPaths::root();
    engine::AssetPaths::SetRoot(h.dataDir() + "/no-assets");
    SongCatalogue::SetGame(SongCatalogue{});  // no title is sent to another stage
    RegisterScenes();
    TestStage::UseForStage(0);
    engine::SceneManager::Register(0, "Stand-in Menu", [](engine::Scene&) { engine::GameObject::Create("Menu Marker"); });
    engine::Random::InitState(7);
  }
  ~PlayTest() override {
    harness_.reset();  // the scenes end first, then their statics are cleared
    Gloamreel::GameStatics::ResetAll();
    engine::AssetPaths::SetRoot(savedRoot_);
  }

  // Loads the play scene with `chart` on the test stage and an instrumental of `seconds`.
  void Play(const std::string& chart, double seconds = 10) {
    Gloamreel::TestStage::SetSong(chart, Gloamreel::TestStage::SilentClip(seconds));
    h.LoadScene(Gloamreel::kPlayScene);
  }
  // Loads the play scene with `chart` on the test stage (as stage 0, freeplay, both silent
  // tracks lasting `seconds`), records every judgement in `judged`, and runs until the music
  // has started.
  void StartSong(const std::string& chart, double seconds = 3.0) {
    using namespace Gloamreel;
    TestStage::SetSong(chart, TestStage::SilentClip(seconds), TestStage::SilentClip(seconds));
    TestStage::UseForStage(0);
    GlobalDataSfutt::songNameToLoad = "Test Song";
    LoadSong::keepStatistics = false;
    LoadSong::judgementListener = [this](const NoteObject& n, const char* result) {
      // Hold pieces are not rated: they are listed as "Hold" whatever their timing.
      const std::string r = n.susNote && std::string(result) != "Miss" ? "Hold" : result;
      judged.push_back({song() ? song()->judgedAtMs() : -1, n.strumTime, n.type, n.mustHit, n.susNote, r});
    };
    h.LoadScene(kPlayScene);
    ASSERT_TRUE(h.RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 30000))
        << "the song never started";
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(hud(), nullptr);
  }

  Gloamreel::LoadSong* song() const { return Gloamreel::LoadSong::instance.Get(); }
  Gloamreel::Player* player() const { return Gloamreel::Player::instance.Get(); }
  Gloamreel::HealthBar* hud() const { return Gloamreel::HealthBar::instance.Get(); }
  const Gloamreel::PlayerStat& stats() const { return Gloamreel::HealthBar::instance->playerOneStats; }
  long long ms() const { return song()->stopwatch.ElapsedMilliseconds(); }

  // Runs until the music has started (false if it never does within 10 s).
  bool RunUntilStarted() {
    return h.RunUntil([this] { return song() && song()->songStarted; }, 10000 / StepMs());
  }
  // Runs until the song stopwatch shows `ms`.
  bool RunUntilStopwatch(long long ms) {
    return h.RunUntil([&] { return song() && song()->songStarted && song()->stopwatch.ElapsedMilliseconds() >= ms; },
                      int(ms + 10000) / StepMs());
  }
  void RunToMs(long long atMs) {
    while (ms() < atMs) h.Step();
  }
  // Steps until the song stopwatch reads `atMs` and makes `key` go down (or up) on that very
  // frame.
  void KeyAt(KeyCode key, long long atMs, bool down = true) {
    ASSERT_LT(ms(), atMs) << "too late to press at " << atMs;
    while (ms() < atMs - 1) h.Step();
    if (down)
      h.input().KeyDownAt(h.now() + 0.0005, key);
    else
      h.input().KeyUpAt(h.now() + 0.0005, key);
    h.Step();
    ASSERT_EQ(ms(), atMs);
  }
  void PressAt(KeyCode key, long long atMs) { KeyAt(key, atMs, true); }
  void ReleaseAt(KeyCode key, long long atMs) { KeyAt(key, atMs, false); }

  // The test stage's player character, given a controller with the states the game plays.
  engine::Animator* GiveBoyfriendStates() {
    engine::Animator* a = Gloamreel::StageSettings::instance->boyfriendAnimation->bfAnimator.Get();
    a->runtimeAnimatorController = StatesController(BfStates(), {"ShouldMove"});
    return a;
  }
  // How many judgements StartSong recorded with this result.
  int Count(const std::string& result) const {
    int n = 0;
    for (const Judged& j : judged) n += j.result == result;
    return n;
  }
  bool MenuLoaded() const { return engine::GameObject::Find("Menu Marker") != nullptr; }
  int StepMs() const { return 1; }

 private:
  static std::unique_ptr<engine::testing::Harness> FreshHarness(double step) {
    Gloamreel::GameStatics::ResetAll();  // before the harness: nothing it starts sees old state
    engine::testing::HarnessOptions o;
    o.step = step;
    return std::make_unique<engine::testing::Harness>(o);
  }
  std::unique_ptr<engine::testing::Harness> harness_;
  std::string savedRoot_;

 protected:
  engine::testing::Harness& h;
  std::vector<Judged> judged;  // filled by StartSong
};

// Records every judgement the song reports as it is reported (results as LoadSong gives them).
inline std::vector<Judged>& RecordJudgements() {
  static std::vector<Judged> list;
  list.clear();
  Gloamreel::LoadSong::judgementListener = [](const Gloamreel::NoteObject& n, const char* r) {
    auto* s = Gloamreel::LoadSong::instance.Get();
    list.push_back({s ? s->judgedAtMs() : -1, n.strumTime, n.type, n.mustHit, n.susNote, r});
  };
  return list;
}

}  // namespace play_test
