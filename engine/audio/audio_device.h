#pragma once
// Where the mixed sound goes. The SDL device plays it on the sound card from SDL's audio thread;
// the null device (headless runs, machines without sound) throws it away, consuming exactly as
// many frames as the engine clock has advanced, so runs are deterministic.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/time/clock.h"

namespace engine {

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  virtual std::string name() const = 0;
  // Called by the engine each frame, after the clock moved (the null device renders here).
  virtual void Pump() {}
};

class NullAudioDevice : public AudioDevice {
 public:
  explicit NullAudioDevice(Mixer& mixer);
  ~NullAudioDevice() override;
  std::string name() const override { return "null"; }
  // Renders the frames between the last call and the engine clock's present.
  void Pump() override;

 private:
  Mixer& mixer_;
  std::int64_t startNs_;
  std::int64_t consumed_ = 0;
  std::vector<float> buffer_;
};

class SdlAudioDevice : public AudioDevice {
 public:
  // Opens the default output at the mixer's rate; nullptr and `error` when there is none.
  static std::unique_ptr<SdlAudioDevice> Open(Mixer& mixer, std::string* error);
  ~SdlAudioDevice() override;
  std::string name() const override { return name_; }

 private:
  explicit SdlAudioDevice(Mixer& mixer) : mixer_(mixer) {}
  static void Callback(void* self, std::uint8_t* stream, int len);
  void Fill(float* out, int frames);

  Mixer& mixer_;
  std::uint32_t id_ = 0;
  std::string name_;
  RealClock clock_;
  // Recent callbacks (time, frames before it), to measure the device's real pace: SDL's dummy
  // driver, for one, runs several per cent fast.
  static constexpr int kHistory = 64;
  std::int64_t historyNs_[kHistory] = {};
  std::int64_t historyFrames_[kHistory] = {};
  int historyCount_ = 0;
  std::int64_t frames_ = 0;
};

}  // namespace engine
