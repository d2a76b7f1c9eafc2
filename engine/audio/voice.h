#pragma once
// One playing sound as the game controls it: the game-thread half of a mixer voice. Changes
// (play, pause, seek...) take effect on the device at the next Mixer::Commit, all together;
// reads (position, playing) answer at once, as a player would hear it.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/audio/mixer.h"
#include "engine/audio/pcm_data.h"

namespace engine {

class Voice {
 public:
  explicit Voice(Mixer& mixer);
  ~Voice();
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;

  // Stops and goes back to the start.
  void SetPcm(PcmPtr pcm);
  const PcmPtr& pcm() const { return pcm_; }
  std::int64_t lengthFrames() const { return pcm_ ? pcm_->frames() : 0; }

  // From the current position; from the start when already playing or at the end.
  void Play();
  // Holds the position exactly where it is heard now.
  void Pause();
  void UnPause();
  // Stops and goes back to the start.
  void Stop();

  bool isPlaying() const;
  bool isPaused() const { return state_ == State::Paused; }

  // Position in frames, fractional between device blocks. `atNs`, when given, receives the
  // device-clock time the answer is for.
  double positionFrames(std::int64_t* atNs = nullptr) const;
  // Seeks (clamped to the sound); keeps playing if it was.
  void SetPositionFrames(std::int64_t frame);

  void SetGain(float gain);  // volume with mute folded in, 0 to 1
  float gain() const { return gain_; }
  void SetLoop(bool loop);
  bool loop() const { return loop_; }

 private:
  friend class Mixer;
  enum class State { Stopped, Playing, Paused };
  void MarkDirty();
  void ApplyLocked(std::vector<PcmPtr>& release);  // Mixer::Commit, lock held
  // Playing on the game's side but finished on the device's: now stopped at the end.
  void SettleEnd();
  bool EndedOnDevice() const;

  Mixer& mixer_;
  std::unique_ptr<detail::LiveVoice> live_;
  PcmPtr pcm_;      // what the game set
  PcmPtr livePcm_;  // what the device reads (kept alive here until replaced under the lock)
  State state_ = State::Stopped;
  bool dirty_ = false;
  bool pcmChanged_ = false;
  std::optional<std::int64_t> seek_;
  float gain_ = 1.f;
  bool loop_ = false;
};

}  // namespace engine
