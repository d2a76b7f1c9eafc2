// How true the judging of a press is, measured from outside: the real game in a real window on
// a virtual X display (Xvfb), at 60 frames per second, while a sender thread presses the lane
// keys through the X server's test extension (XTest), as a keyboard would. The true time of a
// press is the sender's monotonic clock the moment the press has been sent; its true offset is
// the song time at that moment minus the note's time (positive: late). The judged offset is the
// song time the game judged the press at minus the note's time.
//
//  JudgementTiming: 1,200 notes of the player's row, one every 100 ms (each lane every 400 ms),
//  each pressed once at an offset drawn evenly from -130 to +130 ms. Reported: "presses",
//  "judged_minus_true_median_ms", "..._p99_ms" and "..._max_ms" (of the absolute difference;
//  "..._mean_ms" keeps its sign: positive means judged late), "other_rating" (presses rated
//  other than their true offset earns, a miss included), "other_rating_near_boundary" (of those,
//  true offsets within 1 ms of a rating boundary: 58.33, 91.67, 125 or the window's 135 ms).
//  Targets: median at most 1 ms, p99 at most 2 ms, every other rating near a boundary.
#include <benchmark/benchmark.h>


#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/global_data_sfutt.h"
#include "core/scene_indexes.h"
#include "core/song_catalogue.h"
#include "engine/audio/audio.h"
#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/io/asset_paths.h"
#include "engine/io/files.h"
#include "engine/platform/log.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene.h"
#include "engine/time/frame_pacer.h"
#include "engine/time/clock.h"
#include "play/health_bar.h"
#include "play/load_song.h"
#include "play/note_object.h"
#include "play/player.h"
#include "scenes/game_statics.h"
#include "scenes/headless_play.h"
#include "scenes/scene_table.h"
#include "scenes/test_stage.h"
#include "window_bench.h"

// Xlib's macros (None, Bool, Status...) would clash with the game's names: its headers come last.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

using namespace Gloamreel;
using Steady = std::chrono::steady_clock;

namespace {

constexpr int kNotes = 1200;
constexpr double kFirstNoteMs = 2000, kSpacingMs = 100;

std::int64_t SteadyNs() { return std::chrono::duration_cast<std::chrono::nanoseconds>(Steady::now().time_since_epoch()).count(); }

// The player's row only: one note every 100 ms, lanes 0, 1, 2, 3 in turn.
std::string TimingChart() {
  std::string s = "{\"song\":{\"player2\":\"dad\",\"player1\":\"bf\",\"speed\":2,\"needsVoices\":false,\"song\":\"Timing\",\"notes\":[";
  for (int i = 0; i < kNotes; i += 16) {
    if (i) s += ",";
    s += "{\"mustHitSection\":true,\"lengthInSteps\":16,\"sectionNotes\":[";
    for (int j = i; j < std::min(kNotes, i + 16); ++j) {
      if (j != i) s += ",";
      s += "[" + std::to_string(long(kFirstNoteMs + kSpacingMs * j)) + "," + std::to_string(j % 4) + ",0]";
    }
    s += "]}";
  }
  return s + "],\"bpm\":150,\"sections\":0}}";
}

// The lines the song clock followed (engine::MusicClock::Line, moved to the steady clock), one
// a frame: the song time at a moment is what the clock showed then, on the line of that frame.
struct SongLine {
  std::mutex m;
  std::vector<engine::MusicClock::Line> lines;  // fromNs on the steady clock
  void Add(const engine::MusicClock::Line& l) {
    std::lock_guard g(m);
    if (lines.empty() || lines.back().fromNs != l.fromNs) lines.push_back(l);
    else lines.back() = l;
  }
  bool Latest(engine::MusicClock::Line& l) {
    std::lock_guard g(m);
    if (lines.empty() || !(lines.back().rate > 0)) return false;
    l = lines.back();
    return true;
  }
  // The song time at steady `ns` (nan before the first line).
  double At(std::int64_t ns) {
    std::lock_guard g(m);
    auto it = std::upper_bound(lines.begin(), lines.end(), ns, [](std::int64_t t, const auto& l) { return t < l.fromNs; });
    if (it == lines.begin()) return std::nan("");
    const auto& l = *(it - 1);
    return l.ms + double(ns - l.fromNs) * 1e-6 * l.rate;
  }
};

// The clock's line now, on the steady clock.
engine::MusicClock::Line ReadSongLine(const LoadSong& song) {
  const std::int64_t steadyMinusEngine = SteadyNs() - engine::Clock::Engine().NowNanoseconds();
  engine::MusicClock::Line l = song.stopwatch.line();
  l.fromNs += steadyMinusEngine;
  return l;
}

const char* RatingOf(double offsetMs) {
  const double e = std::fabs(offsetMs);
  const double zone = 10.0 / 60.0 * 1000.0;
  if (e > 135) return "Miss";
  if (e > 0.75 * zone) return "Shit";
  if (e > 0.55 * zone) return "Bad";
  if (e > 0.35 * zone) return "Good";
  return "Sick";
}

double DistanceToBoundary(double offsetMs) {
  const double e = std::fabs(offsetMs);
  const double zone = 10.0 / 60.0 * 1000.0;
  double d = 1e9;
  for (double b : {0.35 * zone, 0.55 * zone, 0.75 * zone, 135.0}) d = std::min(d, std::fabs(e - b));
  return d;
}

struct Press {
  double noteMs = 0;
  int lane = 0;
  double plannedOffset = 0;
  std::int64_t sentNs = 0;
};

void Measure(window_bench::Figures& f) {
  const std::string data = window_bench::FreshDataFolder();
  engine::Files::SetPersistentDataPath(data);
  engine::Log::SetFile("");
  engine::Log::SetEchoToStderr(false);
  engine::EngineOptions eo;  // the real clock
  engine::Engine::Init(eo);
  engine::RendererOptions ro;
  if (!engine::Renderer::Init(ro)) throw std::runtime_error("no window");
  engine::Audio::Init(false);
  engine::Input::SetBackend(std::make_unique<engine::SdlInput>());
  GameStatics::ResetAll();
  SongCatalogue::SetGame(SongCatalogue{});
  engine::AssetPaths::SetRoot(std::string(GLOAMREEL_BUILD_DIR) + "/assets");
  RegisterScenes();
  ApplyStoredSettings();
  const std::string chart = TimingChart();
  PrepareChartPlay("Timing", chart, TestStage::SilentClip(SilenceFor(chart)), nullptr);

  // The window takes the keyboard.
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(engine::Renderer::window(), &info) || info.subsystem != SDL_SYSWM_X11)
    throw std::runtime_error("the window is not an X11 window");
  const Window window = info.info.x11.window;
  Display* sender = XOpenDisplay(nullptr);
  if (!sender) throw std::runtime_error("the sender could not open the display");
  int ev, er, major, minor;
  if (!XTestQueryExtension(sender, &ev, &er, &major, &minor)) throw std::runtime_error("the X server has no XTest");
  XSetInputFocus(sender, window, RevertToParent, CurrentTime);
  XSync(sender, False);
  const KeyCode keys[4] = {XKeysymToKeycode(sender, XK_Left), XKeysymToKeycode(sender, XK_Down),
                           XKeysymToKeycode(sender, XK_Up), XKeysymToKeycode(sender, XK_Right)};

  std::vector<Press> presses(kNotes);
  std::mt19937 rng(18);
  std::uniform_real_distribution<double> offset(-130, 130);
  for (int i = 0; i < kNotes; ++i) presses[std::size_t(i)] = {kFirstNoteMs + kSpacingMs * i, i % 4, offset(rng), 0};

  // What the game judged, by note time: the last result and the song time it was judged at.
  struct Judged {
    std::string result;
    double atMs = 0;
  };
  std::map<long, Judged> judged;
  LoadSong::judgementListener = [&](const NoteObject& n, const char* result) {
    if (!n.mustHit || n.dummyNote) return;
    judged[long(n.strumTime)] = {result, double(LoadSong::instance->judgedAtMs())};
  };

  SongLine line;
  std::atomic<bool> started{false}, stop{false};
  std::thread send([&] {
    while (!started && !stop) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::vector<std::pair<std::int64_t, KeyCode>> releases;
    for (Press& p : presses) {
      if (stop) break;
      const double target = p.noteMs + p.plannedOffset;
      // Wait for the song clock to reach the target, predicting from the line it follows.
      for (;;) {
        engine::MusicClock::Line l;
        if (!line.Latest(l)) { std::this_thread::sleep_for(std::chrono::milliseconds(1)); continue; }
        const std::int64_t at = l.fromNs + std::int64_t((target - l.ms) / l.rate * 1e6);
        const std::int64_t now = SteadyNs();
        while (!releases.empty() && releases.front().first <= now) {
          XTestFakeKeyEvent(sender, releases.front().second, False, 0);
          XFlush(sender);
          releases.erase(releases.begin());
        }
        if (at - now > 3'000'000) { std::this_thread::sleep_for(std::chrono::microseconds(500)); continue; }
        while (SteadyNs() < at) {}
        break;
      }
      XTestFakeKeyEvent(sender, keys[p.lane], True, 0);
      XFlush(sender);
      p.sentNs = SteadyNs();
      releases.push_back({p.sentNs + 40'000'000, keys[p.lane]});
    }
    for (auto& r : releases) {
      while (SteadyNs() < r.first) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      XTestFakeKeyEvent(sender, r.second, False, 0);
      XFlush(sender);
    }
  });

  // 60 frames a second, as the game's frame-rate cap paces them.
  engine::FramePacer pacer;
  pacer.Configure(false, 60, 60);
  engine::SceneManager::LoadScene(kPlayScene);
  const auto giveUp = Steady::now() + std::chrono::seconds(int(kNotes * kSpacingMs / 1000) + 90);
  while (Steady::now() < giveUp) {
    engine::Engine::RunFrame();
    LoadSong* song = LoadSong::instance.Get();
    if (song && song->songStarted) {
      line.Add(ReadSongLine(*song));
      const double ms = song->stopwatch.ElapsedMillisecondsExact();
      started = true;
      if (HealthBar* hb = HealthBar::instance.Get()) hb->hp = 100;
      if (song->songFinished() || ms > presses.back().noteMs + 1000) break;
    }
    pacer.FrameDone();
  }
  stop = true;
  send.join();
  LoadSong::judgementListener = nullptr;
  XCloseDisplay(sender);

  std::vector<double> diffs;
  double sum = 0;
  int other = 0, otherNear = 0, counted = 0;
  for (const Press& p : presses) {
    if (!p.sentNs) continue;
    const double trueSong = line.At(p.sentNs);
    auto it = judged.find(long(p.noteMs));
    if (std::isnan(trueSong) || it == judged.end()) continue;
    ++counted;
    const double trueOffset = trueSong - p.noteMs;
    if (it->second.result != RatingOf(trueOffset)) {
      ++other;
      if (DistanceToBoundary(trueOffset) <= 1.0) ++otherNear;
    }
    if (it->second.result == "Miss") continue;  // a miss has no press time of its own
    const double d = (it->second.atMs - p.noteMs) - trueOffset;
    diffs.push_back(std::fabs(d));
    sum += d;
  }
  std::sort(diffs.begin(), diffs.end());
  auto pct = [&](double q) { return diffs.empty() ? 0.0 : diffs[std::size_t(q * double(diffs.size() - 1) + 0.5)]; };
  f["presses"] = counted;
  f["judged_minus_true_median_ms"] = pct(0.5);
  f["judged_minus_true_p99_ms"] = pct(0.99);
  f["judged_minus_true_max_ms"] = diffs.empty() ? 0 : diffs.back();
  f["judged_minus_true_mean_ms"] = diffs.empty() ? 0 : sum / double(diffs.size());
  f["other_rating"] = other;
  f["other_rating_near_boundary"] = otherNear;
  engine::Engine::Shutdown();
  engine::Renderer::Shutdown();
  std::error_code ec;
  std::filesystem::remove_all(data, ec);
}

void BM_JudgementTiming(benchmark::State& state) {
  const std::string& problem = window_bench::VirtualDisplay::Get().problem();
  if (!problem.empty()) {
    state.SkipWithError(problem.c_str());
    return;
  }
  window_bench::ChildResult r;
  for (auto _ : state) r = window_bench::RunInChild(Measure, 400);
  if (!r.ok) {
    state.SkipWithError(r.error.c_str());
    return;
  }
  for (const auto& [k, v] : r.figures) state.counters[k] = v;
}
BENCHMARK(BM_JudgementTiming)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
