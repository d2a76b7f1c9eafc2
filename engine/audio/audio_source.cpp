/*
 * Maps a component's clip, volume, mute and loop onto a Voice made on first need. The settings
 * live in fields, so a late voice starts with the current ones, while Pause, UnPause, Stop and the
 * queries leave a missing voice uncreated.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/audio/voice.h"

namespace engine {

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

Voice& AudioSource::voice() const {
  if (!voice_) {
    Audio::EnsureStarted();
    voice_ = std::make_unique<Voice>(Audio::mixer());
    voice_->SetGain(mute_ ? 0.f : volume_);
    voice_->SetLoop(loop_);
  }
  return *voice_;
}

// Hands the data over only when it differs, since SetPcm is what SetClip relies on to stop and
// rewind.
void AudioSource::SyncPcm() {
  const PcmPtr& want = clip_ ? clip_->pcm() : PcmPtr();
  if (voice().pcm() != want) voice().SetPcm(want);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  voice().SetPcm(clip_ ? clip_->pcm() : nullptr);
}

void AudioSource::Play() {
  if (!clip_ || !clip_->isLoaded()) return;
  SyncPcm();
  voice().Play();
}
void AudioSource::Pause() { if (voice_) voice_->Pause(); }
void AudioSource::UnPause() { if (voice_) voice_->UnPause(); }
void AudioSource::Stop() { if (voice_) voice_->Stop(); }
bool AudioSource::isPlaying() const { return voice_ && voice_->isPlaying(); }

double AudioSource::time() const { return voice_ ? voice_->positionFrames() / kAudioRate : 0.0; }
void AudioSource::SetTime(double seconds) {
  if (std::isnan(seconds)) return;
  // Clamping before the conversion keeps llround in range: at 48 kHz, 1e7 seconds is 4.8e11
  // frames.
  SetTimeSamples(std::int64_t(std::llround(std::clamp(seconds, 0.0, 1e7) * kAudioRate)));
}
std::int64_t AudioSource::timeSamples() const {
  // The small addition lets a position of 47999.9999999 read as 48000 instead of 47999.
  return voice_ ? std::int64_t(std::floor(voice_->positionFrames() + 1e-6)) : 0;
}
void AudioSource::SetTimeSamples(std::int64_t frame) {
  // The data goes in before the seek; otherwise the next Play would swap it in and lose the
  // position.
  if (clip_ && clip_->isLoaded()) SyncPcm();
  voice().SetPositionFrames(frame);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  voice().SetGain(mute_ ? 0.f : volume_);
}
void AudioSource::SetVolume(float volume) {
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.f, 1.f);
  voice().SetGain(mute_ ? 0.f : volume_);
}
void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  voice().SetLoop(loop);
}

void AudioSource::Awake() { voice(); }
void AudioSource::OnEnable() {
  if (playOnAwake) Play();
}
void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() {
  // Removing the voice takes it off the device at once: nothing of it plays after its object.
  voice_.reset();
}

}  // namespace engine
