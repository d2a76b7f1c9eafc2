/*
 * Turns the words of the command line into one run and its exit code. Run is the entry: it hands a
 * leading command word to its tool, and otherwise has ParseOptions fill an Options and passes that
 * to RunPlayChart, RunAutoplay or RunGame. RunGame brings up the log, engine, renderer, audio,
 * input and scenes in that order, runs frames until the limit or a quit request, then shuts down.
 * Wrong usage gives 2, as does a missing display; other failures here give 1.
 */
#include "app/command_line.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include "core/scene_indexes.h"
#include "core/settings_keys.h"
#include "engine/audio/audio.h"
#include "engine/audio/wav_recorder.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/input/sdl_input.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_pacer.h"
#include "app/cli_play.h"
#include "play/load_song.h"
#include "play/results_card.h"
#include "scenes/scene_table.h"

#if __has_include("app/cli_chart.h")
#include "app/cli_chart.h"
// Defined only when the header is present, so that Run's branch for the word is built along with
// it. Without it "chart" is answered as an unknown command.
#define GLOAMREEL_HAS_CHART_CLI 1
#endif
#include "app/cli_mods.h"
#include "app/cli_songs.h"
#include "engine/io/asset_paths.h"
#include "scenes/stages/stock_content.h"
#if __has_include("app/cli_stats.h")
#include "app/cli_stats.h"
#define GLOAMREEL_HAS_STATS_CLI 1
#endif

namespace gloamreel_app {
namespace {

// Window events and a replayed timeline together: the window still closes and resizes while a
// recorded session plays.
class CombinedInput : public engine::InputBackend {
 public:
  // Takes ownership of both sources, and either may be null: a headless run has no window source,
  // and a run without --inputs has no timeline.
  CombinedInput(std::unique_ptr<engine::InputBackend> a, std::unique_ptr<engine::InputBackend> b)
      : a_(std::move(a)), b_(std::move(b)) {}
  // Both write into the same state, the second after the first, so the order of the constructor
  // arguments matters: RunGame gives the window first and the timeline second.
  void Poll(engine::InputState& s, double now) override {
    if (a_) a_->Poll(s, now);
    if (b_) b_->Poll(s, now);
  }

 private:
  std::unique_ptr<engine::InputBackend> a_, b_;
};

// The whole word has to be a number: "12x" leaves end on the x and is refused, and an empty word
// needs its own test because strtol consumes nothing there. Refusing negatives also means that a
// frame count below 0, which RunGame reads as no limit, cannot be typed.
long ParseLong(const std::string& flag, const std::string& v) {
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end || n < 0) throw std::invalid_argument(flag + " needs a whole number, got \"" + v + "\"");
  return n;
}

// A variable that is set but empty counts as unset. SDL_VIDEODRIVER is enough by itself, so that a
// driver chosen by hand gets its try without either display variable.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  const char* drv = std::getenv("SDL_VIDEODRIVER");
  return (x && *x) || (w && *w) || (drv && *drv);
}

}  // namespace

void PrintUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: gloamreel [--headless] [--data-dir DIR] [--scene NAME|INDEX] [--frames N]\n"
               "                 [--screenshot FILE.png] [--inputs FILE] [--step-ms N] [--demo] [--verbose]\n"
               "                 [--record-audio FILE.wav]\n"
               "       gloamreel --headless --autoplay TITLE [--difficulty easy|normal|hard]\n"
               "                 [--frames N] [--screenshot FILE.png]\n"
               "       gloamreel --headless --play-chart CHART.json [--inst FILE] [--voices FILE]\n"
               "                 [--inputs FILE] [--step-ms N] [--frames N] [--screenshot FILE.png]\n"
               "       gloamreel settings list | get KEY | set KEY VALUE [--type int|float|string]\n"
               "       gloamreel chart check FILE | chart resave IN OUT\n"
               "       gloamreel stats show FILE\n"
               "       gloamreel songs\n"
               "       gloamreel mods [--data-dir DIR]\n"
               "       gloamreel --help\n"
               "\n"
               "The console shows warnings and errors; --verbose shows every log line (log.txt in the\n"
               "data folder always has them all).\n");
}

// Throws std::invalid_argument for anything it cannot accept, which Run turns into a message, the
// usage text and exit code 2. A repeated option keeps its last value. Rules between options are
// tested after the loop, so the order in which they are typed does not matter.
Options ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i onto the value, so the loop does not read it again as an option: "--scene --demo"
    // asks for a scene named "--demo". The reference a stays valid because args does not change.
    auto value = [&]() -> const std::string& {
      if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
      return args[++i];
    };
    if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--headless") o.headless = true;
    else if (a == "--verbose") o.verbose = true;
    else if (a == "--record-audio") o.recordAudio = value();
    else if (a == "--data-dir") o.dataDir = value();
    else if (a == "--scene") o.scene = value();
    else if (a == "--frames") o.frames = ParseLong(a, value());
    else if (a == "--screenshot") o.screenshot = value();
    else if (a == "--inputs") o.inputs = value();
    else if (a == "--autoplay") o.autoplay = value();
    else if (a == "--difficulty") o.difficulty = value();
    else if (a == "--demo") o.demo = true;
    else if (a == "--play-chart") o.playChart = value();
    else if (a == "--inst") o.inst = value();
    else if (a == "--voices") o.voices = value();
    else if (a == "--step-ms") {
      o.stepMs = double(ParseLong(a, value()));
      // ParseLong has already refused negatives, so this stops 0, which RunGame would take for
      // "not given" and replace with its 1/60 second step.
      if (o.stepMs < 1) throw std::invalid_argument("--step-ms must be at least 1");
    } else throw std::invalid_argument("unknown option \"" + a + "\"");
  }
  if (!o.difficulty.empty() && o.autoplay.empty()) throw std::invalid_argument("--difficulty goes with --autoplay");
  if ((!o.inst.empty() || !o.voices.empty()) && o.playChart.empty())
    throw std::invalid_argument("--inst and --voices go with --play-chart");
  if (!o.autoplay.empty() && !o.playChart.empty())
    throw std::invalid_argument("--autoplay and --play-chart cannot be used together");
  // With no frame drawn there would be no picture to write.
  if (!o.screenshot.empty() && o.frames == 0) throw std::invalid_argument("--frames must be at least 1 with --screenshot");
  return o;
}

// The play scene plays the song chosen in a menu: started on its own, it has none.
static bool IsPlayScene(const std::string& scene) {
  if (scene == Gloamreel::kPlaySceneName) return true;
  char* end = nullptr;
  const long idx = std::strtol(scene.c_str(), &end, 10);
  // The index counts only if strtol used the whole word, so "3x" is not one. The empty word is
  // excluded by name because strtol gives 0 for it with end on the terminator, just as it would
  // for index 0.
  return !scene.empty() && *end == 0 && idx == Gloamreel::kPlayScene;
}

static int RunGame(const Options& o) {
  // Refused before anything is started, so there is nothing to shut down on this path.
  if (!o.scene.empty() && IsPlayScene(o.scene)) {
    std::fprintf(stderr,
                 "gloamreel: there is no song to play: the play scene plays the song chosen in the menu.\n"
                 "Start from the menu (no --scene), or play a stock song with --headless --autoplay TITLE.\n");
    return 1;
  }
  // Must come before the log is opened, whose path is built from the data folder.
  if (!o.dataDir.empty()) engine::Files::SetPersistentDataPath(o.dataDir);
  engine::Log::SetFile(engine::Files::Join(engine::Files::PersistentDataPath(), "log.txt"));
  engine::Log::SetEchoLevel(o.verbose ? engine::LogLevel::Info : engine::LogLevel::Warning);

  if (!o.headless) {
    // SDL is asked only when a display seems to be there. The message below follows the same
    // split: SDL's own error if it was tried, the fixed text if it was not.
    if (!HasDisplay() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      std::fprintf(stderr,
                   "gloamreel needs a display to open its window (none was found: %s).\n"
                   "Run it inside a desktop session, or add --headless to run without a window.\n",
                   HasDisplay() ? SDL_GetError() : "DISPLAY is not set");
      return 2;
    }
  }

  engine::EngineOptions eo;
  eo.headless = o.headless;
  // In seconds: --step-ms 10 gives 0.01. In a window the step is 0 and --step-ms has no effect.
  eo.fixedStep = o.headless ? (o.stepMs > 0 ? o.stepMs / 1000.0 : 1.0 / 60.0) : 0;
  engine::Engine::Init(eo);
  engine::RendererOptions ro;
  ro.headless = o.headless;
  namespace keys = Gloamreel::settings_keys;
  ro.vsync = engine::Settings::GetInt(keys::kVsync.key, keys::kVsync.intDefault) != 0;
  if (!engine::Renderer::Init(ro)) {
    std::fprintf(stderr, "gloamreel: could not start drawing (see the log)\n");
    return 1;
  }
  engine::Audio::Init(o.headless);
  // The tap shares the recorder: the device thread may render once more while the run ends.
  auto recording = std::make_shared<engine::WavRecorder>();
  if (!o.recordAudio.empty()) {
    // Opened before the tap is set, so a file that cannot be opened ends the run before audio is
    // handed to the recorder.
    if (!recording->Open(o.recordAudio)) {
      std::fprintf(stderr, "gloamreel: %s\n", recording->error().c_str());
      return 1;
    }
    engine::Audio::mixer().SetTap([recording](const float* stereo, int frames, std::int64_t) {
      recording->Write(stereo, frames);
    });
  }

  std::unique_ptr<engine::InputBackend> sdl;
  if (!o.headless) sdl = std::make_unique<engine::SdlInput>();
  std::unique_ptr<engine::InputBackend> scripted;
  if (!o.inputs.empty()) {
    auto s = std::make_unique<engine::ScriptedInput>();
    try {
      s->LoadTimeline(engine::Files::ReadAllText(o.inputs));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s\n", e.what());
      return 1;
    }
    scripted = std::move(s);
  }
  // Ownership of both sources passes to the input system here; sdl and scripted are empty
  // afterwards.
  engine::Input::SetBackend(std::make_unique<CombinedInput>(std::move(sdl), std::move(scripted)));

  // Has to precede the Exists tests below, which decide whether the requested scene can be loaded.
  Gloamreel::RegisterScenes();
  // The stock content comes from the content build: without it there is nothing to play.
  auto contentMissing = [] {
    const std::string root = engine::AssetPaths::root();
    const std::string message = Gloamreel::StockContentMessage(root, Gloamreel::StockContentProblems(root));
    // An empty message means that nothing is missing; otherwise the lambda prints it and returns
    // true, and the caller ends with 1.
    if (!message.empty()) std::fputs(message.c_str(), stderr);
    return !message.empty();
  };
  if (o.scene.empty()) {
    if (!engine::SceneManager::Exists(Gloamreel::kMenuScene)) {
      std::fprintf(stderr, "gloamreel: the menu scene is missing from this build\n");
      return 1;
    }
    if (contentMissing()) return 1;
    engine::SceneManager::LoadScene(Gloamreel::kMenuScene);
  } else {
    char* end = nullptr;
    long idx = std::strtol(o.scene.c_str(), &end, 10);
    // A word made wholly of a number is taken as an index and anything else as a name: "4" is an
    // index, "4a" a name.
    bool numeric = !o.scene.empty() && *end == 0;
    // Tested before the content, so that a mistyped scene is reported as such even where the stock
    // content is missing too.
    if (numeric ? !engine::SceneManager::Exists(int(idx)) : !engine::SceneManager::Exists(o.scene)) {
      std::fprintf(stderr, "gloamreel: there is no scene \"%s\"\n", o.scene.c_str());
      return 1;
    }
    if (contentMissing()) return 1;
    if (numeric) engine::SceneManager::LoadScene(int(idx));
    else engine::SceneManager::LoadScene(o.scene, engine::LoadSceneMode::Single);
  }
  engine::SceneManager::ApplyPending();

  // A screenshot shows the screen after N frames: asked for before the last frame, which draws it
  // (without --frames, the first frame).
  const long shotFrame = o.screenshot.empty() ? -1 : o.frames > 0 ? o.frames - 1 : 0;
  // Stays false when the run quits early: with --frames 10 the picture belongs to frame 9, and a
  // quit during frame 5 never reaches it.
  bool shotTaken = false;
  // In a window the frames keep to the display (vsync) or to the frame-rate cap; headless runs
  // go as fast as they can on their fixed step.
  engine::FramePacer pacer;
  // A negative limit runs until something asks to quit, and --frames 0 draws nothing.
  for (long frame = 0; o.frames < 0 || frame < o.frames; ++frame) {
    if (frame == shotFrame) engine::Renderer::RequestScreenshot(o.screenshot);
    engine::Engine::RunFrame();
    if (frame == shotFrame) shotTaken = true;
    // Looked at after shotTaken is updated, so a quit raised during the screenshot frame still
    // counts that frame as drawn.
    if (engine::Engine::quitRequested()) break;
    if (!o.headless) {
      // Set again on each frame, so that a change of vsync, of the cap or of the display's rate
      // takes effect while the game runs.
      pacer.Configure(engine::Renderer::vsync(),
                      engine::Settings::GetInt(keys::kFrameRateCap.key, keys::kFrameRateCap.intDefault),
                      engine::Renderer::displayRefreshRate());
      pacer.FrameDone();
    }
  }
  int rc = 0;
  if (!o.screenshot.empty()) {
    // The renderer is asked for the outcome before it is shut down. A failed picture only changes
    // the exit code; the shutdown below still runs in full.
    if (!shotTaken || engine::Renderer::screenshotPending()) {
      std::fprintf(stderr, "gloamreel: the game ended before the screenshot frame was drawn\n");
      rc = 1;
    } else if (!engine::Renderer::lastScreenshotOk()) {
      std::fprintf(stderr, "gloamreel: could not write the screenshot \"%s\": %s\n", o.screenshot.c_str(),
                   engine::Renderer::lastScreenshotError().c_str());
      rc = 1;
    }
  }
  engine::Engine::Shutdown();
  engine::Renderer::Shutdown();
  // The tap is removed before the recorder is closed: the other way round, the mixer could go on
  // passing audio to a closed recorder.
  engine::Audio::mixer().SetTap(nullptr);
  recording->Close();
  engine::Settings::SaveIfChanged();
  return rc;
}

int Run(const std::vector<std::string>& argsIn) {
  // "--data-dir DIR" may come before a command word too.
  std::vector<std::string> args = argsIn;
  // Stripped only when a command word follows: "--data-dir D songs" becomes "songs", while
  // "--data-dir D --demo" is left whole for ParseOptions.
  if (args.size() >= 3 && args[0] == "--data-dir" && args[2][0] != '-') {
    engine::Files::SetPersistentDataPath(args[1]);
    args.erase(args.begin(), args.begin() + 2);
  }
  // An empty first word also lands here, since its character 0 is the terminator and not a dash,
  // and it ends as an unknown command.
  if (!args.empty() && args[0][0] != '-') {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // Tools read and write the data folder too: accept --data-dir before the words.
    if (args[0] == "settings") {
      // Writing the test as i + 1 < size keeps it right for an empty list, where size - 1 would
      // wrap round. The flag and its value are both removed, so the settings tool sees only its
      // own words, and the loop ends there because the erase shifts the indexes.
      for (std::size_t i = 0; i + 1 < rest.size(); ++i)
        if (rest[i] == "--data-dir") {
          engine::Files::SetPersistentDataPath(rest[i + 1]);
          rest.erase(rest.begin() + i, rest.begin() + i + 2);
          break;
        }
      return RunSettingsCommand(rest);
    }
#ifdef GLOAMREEL_HAS_CHART_CLI
    if (args[0] == "chart") return RunChartCommand(rest);
#endif
#ifdef GLOAMREEL_HAS_STATS_CLI
    if (args[0] == "stats") return RunStatsCommand(rest);
#endif
    if (args[0] == "songs") return RunSongsCommand(rest);
    if (args[0] == "mods") return RunModsCommand(rest);
    std::fprintf(stderr, "gloamreel: unknown command \"%s\"\n", args[0].c_str());
    PrintUsage();
    return 2;
  }
  // Help is looked for before parsing, so "--bogus --help" prints the usage and gives 0 instead of
  // an error.
  for (const std::string& a : args)
    if (a == "--help" || a == "-h") {
      PrintUsage(stdout);
      return 0;
    }
  Options o;
  try {
    o = ParseOptions(args);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "gloamreel: %s\n", e.what());
    PrintUsage();
    return 2;
  }
  try {
    // ParseOptions has refused the two together, so the order of these tests decides nothing. Both
    // run on the headless engine whether or not --headless was given.
    if (!o.playChart.empty()) return RunPlayChart(o);
    if (!o.autoplay.empty()) return RunAutoplay(o);
    // Reached only on the way to RunGame, so --demo has no effect with the two modes above.
    if (o.demo) {
      // Attract mode: the bot plays every song, and the run goes straight on after each.
      Gloamreel::LoadSong::botEverySong = true;
      Gloamreel::ResultsCard::skip = true;
    }
    return RunGame(o);
  } catch (const std::exception& e) {
    // Last stop for exceptions from all three modes: they end in a message and 1, without the
    // usage text, since the options themselves were accepted.
    std::fprintf(stderr, "gloamreel: %s\n", e.what());
    return 1;
  }
}

}  // namespace gloamreel_app
