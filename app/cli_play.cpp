#include "app/cli_play.h"

#include <cstdio>
#include <memory>
#include <string>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/player.h"
#include "scenes/headless_play.h"
#include "scenes/play_scene.h"
#include "scenes/scene_table.h"

namespace gloamreel_app {
namespace {

// The engine as the headless modes run it: a fixed step, no window, the null audio device, no
// keys but the ones the run presses itself. Log lines go to the data folder's log.txt and, for
// errors only, to standard error, so that standard output holds only the results.
class HeadlessEngine {
 public:
  explicit HeadlessEngine(const Options& o) {
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
    engine::Log::SetFile(engine::Files::Join(engine::Files::PersistentDataPath(), "log.txt"));
    engine::Log::SetEchoToStderr(false);
    sink_ = engine::Log::AddSink([](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) std::fprintf(stderr, "gloamreel: %.*s\n", int(text.size()), text.data());
    });
    engine::EngineOptions eo;
    eo.headless = true;
    eo.fixedStep = (o.stepMs > 0 ? o.stepMs : defaultStepMs_) / 1000.0;
    engine::Engine::Init(eo);
    engine::RendererOptions ro;
    ro.headless = true;
    engine::Renderer::Init(ro);
    engine::Audio::Init(true);
    engine::Input::SetBackend(std::make_unique<engine::ScriptedInput>());
    Gloamreel::RegisterScenes();
  }
  ~HeadlessEngine() {
    engine::Engine::Shutdown();
    engine::Renderer::Shutdown();
    engine::Settings::SaveIfChanged();
    engine::Log::RemoveSink(sink_);
    engine::Log::SetEchoToStderr(true);
  }
  static inline double defaultStepMs_ = 1000.0 / 60.0;

 private:
  int sink_ = 0;
};

std::shared_ptr<engine::AudioClip> LoadTrack(const std::string& path, std::string* error) {
  std::vector<std::uint8_t> bytes;
  try {
    bytes = engine::Files::ReadAllBytes(path);
  } catch (const std::exception& e) {
    *error = e.what();
    return nullptr;
  }
  const bool mp3 = path.size() > 4 && (path.substr(path.size() - 4) == ".mp3" || path.substr(path.size() - 4) == ".MP3");
  auto clip = mp3 ? engine::AudioClip::DecodeMp3(bytes, path) : engine::AudioClip::DecodeOgg(bytes, path);
  if (!clip || !clip->isLoaded()) {
    *error = "could not decode \"" + path + "\"" + (clip && !clip->error().empty() ? ": " + clip->error() : "");
    return nullptr;
  }
  return clip;
}

Gloamreel::Diffuculty DifficultyOf(const std::string& word, bool* ok) {
  *ok = true;
  if (word == "easy") return Gloamreel::Diffuculty::Easy;
  if (word == "normal") return Gloamreel::Diffuculty::Normal;
  if (word == "hard") return Gloamreel::Diffuculty::Hard;
  *ok = false;
  return Gloamreel::Diffuculty::Hard;
}

// Long enough for any stock song and then some; a run that gets no further is stuck.
constexpr double kMaxSongSeconds = 30 * 60;

}  // namespace

int RunAutoplay(const Options& o) {
  bool ok = false;
  const Gloamreel::Diffuculty difficulty = DifficultyOf(o.difficulty.empty() ? "hard" : o.difficulty, &ok);
  if (!ok) {
    std::fprintf(stderr, "gloamreel: --difficulty must be easy, normal or hard, not \"%s\"\n", o.difficulty.c_str());
    return 2;
  }
  HeadlessEngine run(o);
  using namespace Gloamreel;
  const SongCatalogue& catalogue = SongCatalogue::Game();
  if (!catalogue.loaded()) {
    std::fprintf(stderr, "gloamreel: --autoplay needs the stock song catalogue, and %s\n", catalogue.error().c_str());
    return 1;
  }
  const CatalogueRow* row = catalogue.Find(o.autoplay);
  if (!row || !row->stage) {
    std::fprintf(stderr, "gloamreel: \"%s\" is not a stock song title (gloamreel songs lists them)\n", o.autoplay.c_str());
    return 1;
  }
  const long long stage = *row->stage;
  if (stage < 0 || stage >= (long long)GlobalDataSfutt::stages.size() ||
      !engine::SceneManager::Exists(GlobalDataSfutt::stages[std::size_t(stage)])) {
    std::fprintf(stderr, "gloamreel: the stage scene of \"%s\" (stage %lld) is not in this build yet\n", o.autoplay.c_str(),
                 stage);
    return 1;
  }
  ApplyStoredSettings();
  GlobalDataSfutt::songNameToLoad = o.autoplay;
  GlobalDataSfutt::isStoryMode = false;
  GlobalDataSfutt::selectedDifficulty = difficulty;
  Player::demoMode = true;
  engine::SceneManager::LoadScene(kPlayScene);
  const SongOutcome out = RunSongToEnd([] { engine::Engine::RunFrame(); }, kMaxSongSeconds);
  if (out.state == SongOutcome::State::Failed || out.state == SongOutcome::State::TimedOut) {
    std::fprintf(stderr, "gloamreel: \"%s\" could not be played: %s\n", o.autoplay.c_str(), out.error.c_str());
    return 1;
  }
  std::printf("%s\n", PlayerStatToJson(out.stats).c_str());
  return 0;
}

int RunPlayChart(const Options& o) {
  using namespace Gloamreel;
  std::string chart;
  try {
    chart = engine::Files::ReadAllText(o.playChart);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gloamreel: %s\n", e.what());
    return 1;
  }
  std::vector<SongKeyEvent> inputs;
  if (!o.inputs.empty()) {
    try {
      inputs = ParseSongInputs(engine::Files::ReadAllText(o.inputs));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "gloamreel: %s: %s\n", o.inputs.c_str(), e.what());
      return 1;
    }
  }
  // One frame per millisecond unless told otherwise, so every judgement lands where it would.
  HeadlessEngine::defaultStepMs_ = 1;
  HeadlessEngine run(o);
  std::shared_ptr<engine::AudioClip> inst, voices;
  std::string error;
  if (!o.inst.empty() && !(inst = LoadTrack(o.inst, &error))) {
    std::fprintf(stderr, "gloamreel: %s\n", error.c_str());
    return 1;
  }
  if (!o.voices.empty() && !(voices = LoadTrack(o.voices, &error))) {
    std::fprintf(stderr, "gloamreel: %s\n", error.c_str());
    return 1;
  }

  ApplyStoredSettings();
  std::string title = o.playChart.substr(o.playChart.find_last_of('/') + 1);
  if (title.size() > 5 && title.substr(title.size() - 5) == ".json") title.resize(title.size() - 5);
  PrepareChartPlay(title, chart, inst, voices);
  LoadSong::judgementListener = [](const NoteObject& note, const char* result) {
    LoadSong* song = LoadSong::instance.Get();
    std::printf("%s\n", JudgementLine(note, result, song ? song->stopwatch.ElapsedMilliseconds() : 0).c_str());
    std::fflush(stdout);
  };
  SongInputPlayer keys(std::move(inputs));
  engine::SceneManager::LoadScene(kPlayScene);
  const double length = inst ? inst->length() : SilenceFor(chart);
  const SongOutcome out = RunSongToEnd([] { engine::Engine::RunFrame(); }, length + 600);
  LoadSong::judgementListener = nullptr;
  switch (out.state) {
    case SongOutcome::State::Ended:
    case SongOutcome::State::GameOver:
      std::printf("%s\n", FinalLine(out.stats, out.hp, out.state == SongOutcome::State::GameOver).c_str());
      return 0;
    case SongOutcome::State::Failed:
      std::fprintf(stderr, "gloamreel: the chart \"%s\" could not be played: %s\n", o.playChart.c_str(), out.error.c_str());
      return 1;
    case SongOutcome::State::TimedOut:
      std::fprintf(stderr, "gloamreel: the chart \"%s\" did not finish: %s\n", o.playChart.c_str(), out.error.c_str());
      return 1;
  }
  return 1;
}

}  // namespace gloamreel_app
