/*
 * Builds audio clips from encoded bytes or raw float samples and keeps their load state. The
 * decoders and Create each end in a DecodeResult, which FromResult turns into a clip holding
 * either the PCM or the error, so a failure still gives a clip and callers must look at its state.
 * SetData and SetFailed change the PCM, the state and the error text together.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>

#include "engine/audio/decode_result.h"
#include "engine/audio/pcm_builder.h"
#include "engine/platform/log.h"

namespace engine {
namespace {
std::shared_ptr<AudioClip> FromResult(DecodeResult r, std::string name) {
  auto clip = std::make_shared<AudioClip>(name);
  if (r.ok()) {
    clip->SetData(std::move(r.pcm));
  } else {
    // Logged first, because the next line moves the error text into the clip.
    LogAudioLoadError(name, r.error);
    clip->SetFailed(std::move(r.error));
  }
  return clip;
}
}  // namespace

void LogAudioLoadError(const std::string& file, const std::string& why) {
  Log::Error("Could not load the audio clip \"" + file + "\": " + why);
}

AudioClip::AudioClip(std::string name) : name_(std::move(name)) {}

float AudioClip::Sample(std::int64_t frame, int channel) const {
  if (!pcm_ || frame < 0 || frame >= pcm_->frames() || channel < 0 || channel > 1) return 0.f;
  // Left and right alternate, so frame 3 of channel 1 is index 7; a stored 16384 gives 0.5.
  return pcm_->samples[std::size_t(frame * 2 + channel)] / 32768.f;
}

void AudioClip::SetLoading() {
  state_ = AudioDataLoadState::Loading;
  error_.clear();
}
void AudioClip::SetData(PcmPtr pcm) {
  pcm_ = std::move(pcm);
  // Null data is no failure: it puts the clip back to Unloaded with no error.
  state_ = pcm_ ? AudioDataLoadState::Loaded : AudioDataLoadState::Unloaded;
  error_.clear();
}
void AudioClip::SetFailed(std::string why) {
  pcm_.reset();
  state_ = AudioDataLoadState::Failed;
  error_ = std::move(why);
}

std::shared_ptr<AudioClip> AudioClip::DecodeOgg(const std::vector<std::uint8_t>& bytes, std::string name) {
  return DecodeOgg(bytes.data(), bytes.size(), std::move(name));
}
std::shared_ptr<AudioClip> AudioClip::DecodeOgg(const std::uint8_t* data, std::size_t size, std::string name) {
  return FromResult(DecodeOggVorbis(data, size), std::move(name));
}
std::shared_ptr<AudioClip> AudioClip::DecodeMp3(const std::vector<std::uint8_t>& bytes, std::string name) {
  return DecodeMp3(bytes.data(), bytes.size(), std::move(name));
}
std::shared_ptr<AudioClip> AudioClip::DecodeMp3(const std::uint8_t* data, std::size_t size, std::string name) {
  return FromResult(DecodeMpegAudio(data, size), std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, const float* samples, std::int64_t frames,
                                             int channels, int rate) {
  DecodeResult r;
  if (!samples && frames > 0) r.error = "no samples were given";
  else if (frames < 0) r.error = "a negative length";
  else if (channels < 1 || channels > 2) r.error = "only mono and stereo sounds can be made";
  else if (frames > kMaxAudioFrames) r.error = "the sound is too long";
  else {
    PcmBuilder b;
    // Samples go in by pieces, so that each count fits the int `n`: 150000 frames go as 65536,
    // 65536 and 18928.
    constexpr std::int64_t kPiece = 1 << 16;
    for (std::int64_t at = 0; at < frames && r.error.empty(); at += kPiece) {
      const int n = int(std::min(kPiece, frames - at));
      if (!b.AddInterleaved(samples + at * channels, channels, n, rate)) r.error = b.error();
    }
    // Finish is tried only when every piece went in, so the first error is the one reported.
    if (r.error.empty() && !b.Finish()) r.error = b.error();
    if (r.error.empty()) r.pcm = b.Take();
  }
  return FromResult(std::move(r), std::move(name));
}

}  // namespace engine
