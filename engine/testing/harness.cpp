/*
 * Sets up a headless engine for a test, drives it frame by frame and takes it down again. The
 * constructor points files and log at the test before starting the engine, then swaps in scripted
 * input. All the run methods go through Engine::RunFrame, and the log queries search the lines the
 * sink has gathered.
 */
#include "engine/testing/harness.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/settings.h"
#include "engine/scene/scene.h"
#include "engine/time/clock.h"

namespace engine::testing {

Harness::Harness() : Harness(HarnessOptions{}) {}

Harness::Harness(const HarnessOptions& options) : options_(options) {
  if (options_.dataDir.empty()) {
    auto base = std::filesystem::temp_directory_path() / "gloamreel-test-XXXXXX";
    std::string tmpl = base.string();
    // mkdtemp writes the chosen name over the X's in place, hence the writable copy.
    if (!mkdtemp(tmpl.data())) throw std::runtime_error("could not make a temporary data folder");
    dataDir_ = tmpl;
    ownDataDir_ = true;
  } else {
    dataDir_ = options_.dataDir;
  }
  Files::SetPersistentDataPath(dataDir_);
  Settings::Unload();
  Log::SetEchoToStderr(options_.echoLog);
  Log::SetFile("");
  sink_ = Log::AddSink([this](LogLevel l, std::string_view t) { log_.push_back({l, std::string(t)}); });
  EngineOptions eo;
  eo.fixedStep = options_.step;
  eo.headless = true;
  Engine::Init(eo);
  auto in = std::make_unique<ScriptedInput>();
  // Input takes ownership below; this pointer is good only while that backend stays installed.
  input_ = in.get();
  Input::Reset();
  Input::SetBackend(std::move(in));
}

Harness::~Harness() {
  // Goes first, so that lines logged during shutdown still reach the sink.
  Engine::Shutdown();
  Input::SetBackend(nullptr);
  Input::Reset();
  Log::RemoveSink(sink_);
  Log::SetEchoToStderr(true);
  Settings::Unload();
  if (ownDataDir_) {
    std::error_code ec;
    // The error_code form does not throw on a failed removal, which would be fatal in a
    // destructor.
    std::filesystem::remove_all(dataDir_, ec);
  }
}

void Harness::Step(int frames) {
  for (int i = 0; i < frames; ++i) Engine::RunFrame();
}

void Harness::RunFor(double seconds) {
  // The nanosecond of slack keeps rounding from costing an extra frame. Part frames round up: 0.02
  // s at 1/60 s a frame runs two.
  double end = now() + seconds - 1e-9;
  while (now() < end) Engine::RunFrame();
}

bool Harness::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    // A frame runs before the first check, unlike in RunUntilReady, which may return without
    // running any.
    Engine::RunFrame();
    if (done()) return true;
  }
  return false;
}

bool Harness::RunUntilReady(const std::function<bool()>& done, double wallSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    Engine::RunFrame();
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  return true;
}

void Harness::LoadScene(int buildIndex) {
  SceneManager::LoadScene(buildIndex, LoadSceneMode::Single);
  Step();
}
void Harness::LoadScene(const std::string& name) {
  SceneManager::LoadScene(name, LoadSceneMode::Single);
  Step();
}

double Harness::now() const { return Clock::Engine().NowSeconds(); }
void Harness::SetStep(double s) { Engine::SetFixedStep(s); }

bool Harness::LogContains(const std::string& f) const {
  for (auto& l : log_)
    if (l.text.find(f) != std::string::npos) return true;
  return false;
}
bool Harness::LogContains(LogLevel level, const std::string& f) const {
  for (auto& l : log_)
    if (l.level == level && l.text.find(f) != std::string::npos) return true;
  return false;
}
// Counts lines, not occurrences: a line holding the fragment twice adds one.
int Harness::CountLog(const std::string& f) const {
  int n = 0;
  for (auto& l : log_)
    if (l.text.find(f) != std::string::npos) ++n;
  return n;
}

}  // namespace engine::testing
