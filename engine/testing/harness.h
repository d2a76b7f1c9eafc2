#pragma once
// Runs the real engine headless for tests: a fixed step on a manual clock, scripted input, the
// log captured, and a fresh persistent data folder that is removed afterwards.
//
//   engine::testing::Harness h;            // 1/60 s per frame
//   h.LoadScene(1);  h.Step();             // scene built at the end of the first frame
//   h.input().KeyDownAt(h.now() + 0.1, engine::KeyCode::Return);
//   h.RunFor(0.5);
//   EXPECT_TRUE(h.LogContains("..."));
#include <functional>
#include <string>
#include <vector>

#include "engine/input/scripted_input.h"
#include "engine/platform/log.h"

namespace engine::testing {

struct LogLine {
  LogLevel level;
  std::string text;
};

struct HarnessOptions {
  double step = 1.0 / 60.0;   // seconds per frame, down to 0.001
  bool echoLog = false;       // also print log lines to stderr
  std::string dataDir;        // "" = a fresh temporary folder
};

class Harness {
 public:
  Harness();
  explicit Harness(const HarnessOptions& options);
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  void Step(int frames = 1);
  void RunFor(double seconds);
  // Steps until `done` is true (checked after each frame); false if maxFrames passed first.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 100000);
  // Steps until `done` is true, giving worker threads (decoders, file loads) real time between
  // frames: the headless clock would otherwise run thousands of frames before a file is read,
  // and a busy machine reads slower. False when `wallSeconds` of real time pass first.
  bool RunUntilReady(const std::function<bool()>& done, double wallSeconds = 30);
  // Loads a scene and runs the frame that applies the load.
  void LoadScene(int buildIndex);
  void LoadScene(const std::string& name);

  ScriptedInput& input() { return *input_; }
  // Engine clock time, seconds.
  double now() const;
  void SetStep(double seconds);
  const std::string& dataDir() const { return dataDir_; }

  const std::vector<LogLine>& log() const { return log_; }
  bool LogContains(const std::string& fragment) const;
  bool LogContains(LogLevel level, const std::string& fragment) const;
  int CountLog(const std::string& fragment) const;
  void ClearLog() { log_.clear(); }

 private:
  HarnessOptions options_;
  ScriptedInput* input_ = nullptr;
  std::vector<LogLine> log_;
  int sink_ = 0;
  std::string dataDir_;
  bool ownDataDir_ = false;
};

}  // namespace engine::testing
