#pragma once
// The mixer: sums every playing voice into the device's stream, and knows where each voice is
// in its sound at any moment.
//
// Threads: Render runs on the device's thread (SDL's audio thread, or the game thread for the
// null device). Everything else runs on the game thread. The two meet under one mutex, held
// only for the length of a render (microseconds) or of a small state change.
//
// Playback time: each render records when its block starts on the device clock and how far
// every voice moved in it. Between renders a voice's position is interpolated from the device
// clock at the device's measured pace, and clamped to the end of the last block, so it is smooth,
// never runs backwards and never passes where the next block starts.
//
// The position is the one being heard: a device that plays a block some time after rendering it
// (the block queued before it, the hardware's own delay) says so with SetOutputLatency, and the
// position lags the rendered one by that much. A sound started or resumed reads where it started
// until its first sample is heard.
#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "engine/audio/pcm_data.h"

namespace engine {

class Clock;
class Voice;

namespace detail {
// A voice as the device thread sees it; guarded by the mixer's mutex.
struct LiveVoice {
  const std::int16_t* data = nullptr;
  std::int64_t frames = 0;
  bool playing = false;
  bool loop = false;
  bool ended = false;          // reached the end of a sound that does not loop
  float gain = 1.f, lastGain = 1.f;
  std::int64_t position = 0;   // next frame to render
  std::int64_t playFrom = 0;   // where the current run of playing began (start, seek, resume)
  std::uint64_t renderedBlock = 0;  // the block blockStart/blockAdvance describe (0 = none since the last change)
  std::int64_t blockStart = 0;
  std::int64_t blockAdvance = 0;
};
}  // namespace detail

class Mixer {
 public:
  Mixer();
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Device thread: fills `out` with `frames` interleaved stereo frames. `blockStartNs` is when
  // the first of them is heard, on the device clock; `nsPerFrame` is the device's pace.
  void Render(float* out, int frames, std::int64_t blockStartNs, double nsPerFrame);

  // The clock Render's times are on; nullptr means the engine clock (the null device).
  void SetDeviceClock(const Clock* clock);
  std::int64_t DeviceNowNs() const;
  // How long after a block's start time its first frame is heard (0 for the null device).
  void SetOutputLatency(std::int64_t ns);
  std::int64_t outputLatencyNs() const;

  // The sum never reaches full scale: a limiter after the master volume keeps every sample
  // within kLimiterCeiling (-1 dB), turning loud moments down at once and back up over about
  // a tenth of a second; anything quieter passes as it is.
  static constexpr float kLimiterCeiling = 0.891f;
  // Per frame, the share of the way back to a gain of 1 (a time constant of 80 ms at 48 kHz).
  static constexpr float kLimiterRelease = 1.f / (0.080f * 48000.f);
  float limiterGain() const;

  // Master volume, 0 to 1, applied to the sum.
  void SetMasterVolume(float volume);
  float masterVolume() const;

  // Called at the end of every render with the finished block, on the rendering thread.
  using Tap = std::function<void(const float* stereo, int frames, std::int64_t blockStartNs)>;
  void SetTap(Tap tap);

  // Game thread: hands every voice change made since the last call to the device at once, so
  // that sources started in the same frame start on the same sample. The engine calls it at the
  // end of each frame.
  void Commit();

  std::uint64_t blocksRendered() const;
  std::int64_t framesRendered() const;

 private:
  friend class Voice;
  struct Position {
    double frames;
    bool ended;
  };
  // Call with the lock held. `atNs` receives the device-clock time the answer is for.
  Position PositionOf(const detail::LiveVoice& v, std::int64_t* atNs) const;

  mutable std::mutex mutex_;
  std::vector<detail::LiveVoice*> voices_;
  std::vector<Voice*> dirty_;  // game thread only
  const Clock* clock_ = nullptr;
  std::uint64_t block_ = 0;
  std::int64_t blockStartNs_ = 0;
  double nsPerFrame_ = 1e9 / kAudioRate;
  std::int64_t latencyNs_ = 0;
  std::int64_t framesRendered_ = 0;
  float master_ = 1.f, lastMaster_ = 1.f;
  float limiterGain_ = 1.f;  // rendering thread
  Tap tap_;
};

}  // namespace engine
