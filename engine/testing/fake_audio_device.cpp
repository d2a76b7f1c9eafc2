#include "engine/testing/fake_audio_device.h"

#include "engine/time/clock.h"

namespace engine::testing {

FakeAudioDevice::FakeAudioDevice(Mixer& mixer, double speed, std::int64_t latencyNs, int blockFrames)
    : mixer_(mixer),
      nsPerFrame_(1e9 / kAudioRate / (speed > 0 ? speed : 1.0)),
      blockFrames_(blockFrames > 0 ? blockFrames : kAudioBlockFrames),
      nextNs_(Clock::Engine().NowNanoseconds()),
      buffer_(std::size_t(blockFrames_) * 2) {
  mixer_.SetDeviceClock(nullptr);  // its times are the engine clock's
  mixer_.SetOutputLatency(latencyNs);
}

FakeAudioDevice::~FakeAudioDevice() { mixer_.SetOutputLatency(0); }

void FakeAudioDevice::Pump() {
  const std::int64_t now = Clock::Engine().NowNanoseconds();
  // A callback comes when the block before it has been used up.
  while (nextNs_ <= now) {
    mixer_.Render(buffer_.data(), blockFrames_, nextNs_, nsPerFrame_);
    nextNs_ += std::int64_t(nsPerFrame_ * blockFrames_ + 0.5);
    ++blocks_;
  }
}

}  // namespace engine::testing
