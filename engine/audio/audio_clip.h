#pragma once
// A sound ready to play: decoded PCM at the device rate, in stereo. Clips are shared
// (std::shared_ptr) by the sources that play them and by whoever loaded them; they are used on
// the game thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/pcm_data.h"

namespace engine {

enum class AudioDataLoadState { Unloaded, Loading, Loaded, Failed };

class AudioClip {
 public:
  explicit AudioClip(std::string name = {});

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }
  // Seconds; 0 until the data is loaded.
  double length() const { return double(samples()) / kAudioRate; }
  // Length in sample frames at `frequency()`.
  std::int64_t samples() const { return pcm_ ? pcm_->frames() : 0; }
  int frequency() const { return kAudioRate; }
  int channels() const { return kAudioChannels; }

  AudioDataLoadState loadState() const { return state_; }
  bool isLoaded() const { return state_ == AudioDataLoadState::Loaded; }
  // Why the load failed ("" otherwise).
  const std::string& error() const { return error_; }

  // The decoded frames (null until loaded).
  const PcmPtr& pcm() const { return pcm_; }
  // One sample as a float in [-1, 1); 0 outside the clip.
  float Sample(std::int64_t frame, int channel) const;

  // Decode a whole file's bytes now. On failure the clip is in state Failed and an error naming
  // `name` (normally the file) and the reason is logged.
  static std::shared_ptr<AudioClip> DecodeOgg(const std::vector<std::uint8_t>& bytes, std::string name = "OGG data");
  static std::shared_ptr<AudioClip> DecodeOgg(const std::uint8_t* data, std::size_t size, std::string name);
  static std::shared_ptr<AudioClip> DecodeMp3(const std::vector<std::uint8_t>& bytes, std::string name = "MP3 data");
  static std::shared_ptr<AudioClip> DecodeMp3(const std::uint8_t* data, std::size_t size, std::string name);
  // A sound made in code: `frames` frames of interleaved samples in [-1, 1], 1 or 2 channels,
  // at any rate (resampled to the device rate). Fails (state Failed, logged) on bad arguments.
  static std::shared_ptr<AudioClip> Create(std::string name, const float* samples, std::int64_t frames,
                                           int channels, int rate);

  // Used by the loaders.
  void SetLoading();
  void SetData(PcmPtr pcm);
  void SetFailed(std::string why);  // does not log

 private:
  std::string name_;
  PcmPtr pcm_;
  AudioDataLoadState state_ = AudioDataLoadState::Unloaded;
  std::string error_;
};

// The log line of a failed load: names the file and says why.
void LogAudioLoadError(const std::string& file, const std::string& why);

}  // namespace engine
