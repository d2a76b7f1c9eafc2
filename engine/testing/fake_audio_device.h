#pragma once
// A sound device for tests: it asks for blocks as a real device does (one block at a time, each
// when the one before has been used up), on the engine's manual clock, at a pace of its own (a
// real device's crystal, or SDL's dummy driver, runs a little fast or slow), and tells the mixer
// that a block is heard some time after it is rendered. Install it with
//   engine::Audio::InitWithDevice([](engine::Mixer& m) {
//     return std::make_unique<engine::testing::FakeAudioDevice>(m, 1.05, 20'000'000); });
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"

namespace engine::testing {

class FakeAudioDevice : public AudioDevice {
 public:
  // `speed`: frames played per frame of nominal time (1.05: 5 % fast). `latencyNs`: how long
  // after its start time a block is heard.
  FakeAudioDevice(Mixer& mixer, double speed, std::int64_t latencyNs, int blockFrames = kAudioBlockFrames);
  ~FakeAudioDevice() override;
  std::string name() const override { return "fake"; }
  // Renders every block whose time has come by the engine clock's present.
  void Pump() override;
  std::int64_t blocks() const { return blocks_; }

 private:
  Mixer& mixer_;
  double nsPerFrame_;
  int blockFrames_;
  std::int64_t nextNs_;
  std::int64_t blocks_ = 0;
  std::vector<float> buffer_;
};

}  // namespace engine::testing
