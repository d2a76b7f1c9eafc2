#pragma once
// Shared set-up of the play scene tests: the real play scene on the test stage, driven by the
// headless harness at one millisecond per frame, so presses land on exact song-stopwatch times.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/songdata.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio_clip.h"
#include "engine/input/key_code.h"
#include "engine/platform/advert.h"
#include "engine/platform/random.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "play/animation_system.h"
#include "play/bf_animations.h"
#include "play/camera_controller.h"
#include "play/gf_bop.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/note_object.h"
#include "play/pause_screen.h"
#include "play/player.h"
#include "play/stage_settings.h"
#include "play/title_catalogue.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"

namespace play2 {

using namespace Gloamreel;
using engine::KeyCode;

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
  long long ms;       // song stopwatch at the judgement
  float strumTime;
  int lane;
  bool mustHit;
  bool hold;
  std::string result;  // "Sick" .. "Shit", "Hold" (a piece hit), "Miss"
};

inline void ResetGameStatics() {
  GlobalDataSfutt::ResetAll();
  Songdata::ResetAll();
  Player::ResetAll();
  LoadSong::ResetAll();
  StageSettings::ResetAll();
  HealthBar::ResetAll();
  CameraController::ResetAll();
  AnimationSystem::ResetAll();
  PauseScreen::ResetAll();
  TestStage::ResetAll();
  TitleCatalogue::Set({});
  engine::Adverts::ResetAll();
}

class PlayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetGameStatics();
    engine::testing::HarnessOptions options;
    options.step = 0.001;
    h = std::make_unique<engine::testing::Harness>(options);
    RegisterScenes();
    engine::Random::InitState(7);
  }
  void TearDown() override {
    h.reset();
    ResetGameStatics();
  }

  LoadSong* song() const { return LoadSong::instance.Get(); }
  Player* player() const { return Player::instance.Get(); }
  HealthBar* hud() const { return HealthBar::instance.Get(); }
  const PlayerStat& stats() const { return HealthBar::instance->playerOneStats; }
  long long ms() const { return song()->stopwatch.ElapsedMilliseconds(); }

  // Loads the play scene with `chart` on the test stage (as stage 0, freeplay) and runs until
  // the music has started. The silent tracks last `seconds`.
  void StartSong(const std::string& chart, double seconds = 3.0) {
    TestStage::SetSong(chart, TestStage::SilentClip(seconds), TestStage::SilentClip(seconds));
    TestStage::UseForStage(0);
    GlobalDataSfutt::songNameToLoad = "Test Song";
    LoadSong::keepStatistics = false;
    LoadSong::judgementListener = [this](const NoteObject& n, const char* result) {
      // Hold pieces are not rated: they are listed as "Hold" whatever their timing.
      const std::string r = n.susNote && std::string(result) != "Miss" ? "Hold" : result;
      judged.push_back({song() ? ms() : -1, n.strumTime, n.type, n.mustHit, n.susNote, r});
    };
    h->LoadScene(1);
    ASSERT_TRUE(h->RunUntil([] { LoadSong* s = LoadSong::instance.Get(); return s && s->songStarted; }, 30000))
        << "the song never started";
    ASSERT_NE(player(), nullptr);
    ASSERT_NE(hud(), nullptr);
  }

  // Steps until the song stopwatch reads `atMs` and makes `key` go down (or up) on that very
  // frame.
  void KeyAt(KeyCode key, long long atMs, bool down = true) {
    ASSERT_LT(ms(), atMs) << "too late to press at " << atMs;
    while (ms() < atMs - 1) h->Step();
    if (down)
      h->input().KeyDownAt(h->now() + 0.0005, key);
    else
      h->input().KeyUpAt(h->now() + 0.0005, key);
    h->Step();
    ASSERT_EQ(ms(), atMs);
  }
  void PressAt(KeyCode key, long long atMs) { KeyAt(key, atMs, true); }
  void ReleaseAt(KeyCode key, long long atMs) { KeyAt(key, atMs, false); }
  void RunToMs(long long atMs) {
    while (ms() < atMs) h->Step();
  }

  // The test stage's characters, given controllers with the states the game plays.
  engine::Animator* GiveBoyfriendStates() {
    engine::Animator* a = StageSettings::instance->boyfriendAnimation->bfAnimator.Get();
    a->runtimeAnimatorController = StatesController(BfStates(), {"ShouldMove"});
    return a;
  }

  int Count(const std::string& result) const {
    int n = 0;
    for (const Judged& j : judged) n += j.result == result;
    return n;
  }

  std::unique_ptr<engine::testing::Harness> h;
  std::vector<Judged> judged;
};

}  // namespace play2
