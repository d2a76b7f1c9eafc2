#include "app/cli_play.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/printable.h"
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
#include "play/results_card.h"
#include "mods/mod_scan.h"
#include "scenes/headless_play.h"
#include "scenes/play_scene.h"
#include "scenes/scene_table.h"

namespace gloamreel_app {
namespace {

// The engine as the headless modes run it: a fixed step, no window, the null audio device, no
// keys but the ones the run presses itself. Log lines go to the data folder's log.txt and, for
// warnings and errors (every line with --verbose), to standard error, so that standard output
// holds only the results.
class HeadlessEngine {
 public:
  explicit HeadlessEngine(const Options& o) {
    if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
    engine::Log::SetFile(engine::Files::Join(engine::Files::PersistentDataPath(), "log.txt"));
    engine::Log::SetEchoToStderr(false);
    const engine::LogLevel least = o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning;
    sink_ = engine::Log::AddSink([least](engine::LogLevel level, std::string_view text) {
      if (int(level) >= int(least)) std::fprintf(stderr, "gloamreel: %s\n", engine::PrintableText(text).c_str());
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
    // Nobody is there to read a results card: the song ends the run.
    Gloamreel::ResultsCard::skip = true;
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

// ASCII letters folded to lower case (titles are compared ignoring case on the command line).
std::string Folded(const std::string& s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return out;
}

// The catalogue row of a title typed on the command line: the exact title, else the one title
// that matches it ignoring case. `ambiguous` is set when several do.
const Gloamreel::CatalogueRow* FindTitle(const Gloamreel::SongCatalogue& catalogue, const std::string& typed,
                                         bool* ambiguous) {
  *ambiguous = false;
  if (const Gloamreel::CatalogueRow* exact = catalogue.Find(typed)) return exact;
  const Gloamreel::CatalogueRow* found = nullptr;
  for (const Gloamreel::CatalogueRow& row : catalogue.songs()) {
    if (Folded(row.title) != Folded(typed)) continue;
    if (found && found->title != row.title) *ambiguous = true;
    if (!found) found = &row;
  }
  return *ambiguous ? nullptr : found;
}

// --frames N stops the run after N frames; --screenshot FILE writes what the last of them shows
// (the first frame without --frames). The step function counts the frames and asks for the
// picture; Finish reports a picture that was not written.
class FrameLimit {
 public:
  explicit FrameLimit(const Options& o)
      : frames_(o.frames), shot_(o.screenshot), shotFrame_(o.screenshot.empty() ? -1 : o.frames > 0 ? o.frames - 1 : 0) {}
  long maxFrames() const { return frames_ > 0 ? frames_ : (shot_.empty() ? -1 : 1); }
  std::function<void()> Step() {
    return [this] {
      if (frame_ == shotFrame_) engine::Renderer::RequestScreenshot(shot_);
      engine::Engine::RunFrame();
      if (frame_ == shotFrame_) shotTaken_ = true;
      ++frame_;
    };
  }
  // 0, or 1 with the reason on standard error.
  int Finish() const {
    if (shot_.empty()) return 0;
    if (!shotTaken_ || engine::Renderer::screenshotPending()) {
      std::fprintf(stderr, "gloamreel: the song ended before frame %ld, so there is no screenshot\n", shotFrame_ + 1);
      return 1;
    }
    if (!engine::Renderer::lastScreenshotOk()) {
      std::fprintf(stderr, "gloamreel: could not write the screenshot \"%s\": %s\n", shot_.c_str(),
                   engine::Renderer::lastScreenshotError().c_str());
      return 1;
    }
    return 0;
  }

 private:
  long frames_;
  std::string shot_;
  long shotFrame_;
  long frame_ = 0;
  bool shotTaken_ = false;
};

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
  bool ambiguous = false;
  const CatalogueRow* row = FindTitle(catalogue, o.autoplay, &ambiguous);
  if (!row && !ambiguous) {
    // Not a stock song: perhaps a loaded mod's, found as the game finds its mods.
    ModScan::ScanAndInstall();
    row = FindTitle(catalogue, o.autoplay, &ambiguous);
  }
  if (!row || (row->mod.empty() && !row->stage)) {
    if (ambiguous)
      std::fprintf(stderr, "gloamreel: \"%s\" matches several song titles: type it exactly\n", o.autoplay.c_str());
    else
      std::fprintf(stderr,
                   "gloamreel: \"%s\" is not a stock song title nor a loaded mod's song (gloamreel songs and "
                   "gloamreel mods list them)\n",
                   o.autoplay.c_str());
    return 1;
  }
  if (row->mod.empty()) {
    const long long stage = *row->stage;
    if (stage < 0 || stage >= (long long)GlobalDataSfutt::stages.size() ||
        !engine::SceneManager::Exists(GlobalDataSfutt::stages[std::size_t(stage)])) {
      std::fprintf(stderr, "gloamreel: the stage scene of \"%s\" (stage %lld) is not in this build yet\n",
                   o.autoplay.c_str(), stage);
      return 1;
    }
  } else {
    // A mod's song plays from its mod's folder, on its own stage.
    GlobalDataSfutt::songPath = row->modPath;
  }
  const std::string title = row->title;
  ApplyStoredSettings();
  GlobalDataSfutt::songNameToLoad = title;
  GlobalDataSfutt::isStoryMode = false;
  GlobalDataSfutt::selectedDifficulty = difficulty;
  Player::demoMode = true;
  engine::SceneManager::LoadScene(kPlayScene);
  FrameLimit limit(o);
  const SongOutcome out = RunSongToEnd(limit.Step(), kMaxSongSeconds, limit.maxFrames());
  if (out.state == SongOutcome::State::Failed || out.state == SongOutcome::State::TimedOut) {
    std::fprintf(stderr, "gloamreel: \"%s\" could not be played: %s\n", title.c_str(), out.error.c_str());
    return 1;
  }
  // Stopped by --frames: the figures so far (no statistics file is written for a song cut short).
  std::printf("%s\n", PlayerStatToJson(out.stats).c_str());
  return limit.Finish();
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
    std::printf("%s\n", JudgementLine(note, result, song ? song->judgedAtMs() : 0).c_str());
    std::fflush(stdout);
  };
  SongInputPlayer keys(std::move(inputs));
  engine::SceneManager::LoadScene(kPlayScene);
  const double length = inst ? inst->length() : SilenceFor(chart);
  FrameLimit limit(o);
  const SongOutcome out = RunSongToEnd(limit.Step(), length + 600, limit.maxFrames());
  LoadSong::judgementListener = nullptr;
  switch (out.state) {
    case SongOutcome::State::Ended:
    case SongOutcome::State::GameOver:
    case SongOutcome::State::Stopped:
      std::printf("%s\n", FinalLine(out.stats, out.hp, out.state == SongOutcome::State::GameOver).c_str());
      return limit.Finish();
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
