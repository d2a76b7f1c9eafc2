#include "engine/audio/voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

Voice::Voice(Mixer& mixer) : mixer_(mixer), live_(std::make_unique<detail::LiveVoice>()) {
  std::lock_guard lock(mixer_.mutex_);
  mixer_.voices_.push_back(live_.get());
}

Voice::~Voice() {
  std::erase(mixer_.dirty_, this);
  {
    std::lock_guard lock(mixer_.mutex_);
    std::erase(mixer_.voices_, live_.get());
  }
  // live_ and the sound go now, outside the lock: the device no longer sees them.
}

void Voice::MarkDirty() {
  if (dirty_) return;
  dirty_ = true;
  mixer_.dirty_.push_back(this);
}

void Voice::ApplyLocked(std::vector<PcmPtr>& release) {
  detail::LiveVoice& v = *live_;
  if (pcmChanged_) {
    release.push_back(std::move(livePcm_));
    livePcm_ = pcm_;
    v.data = livePcm_ ? livePcm_->samples.data() : nullptr;
    v.frames = livePcm_ ? livePcm_->frames() : 0;
    pcmChanged_ = false;
  }
  if (seek_) {
    v.position = std::clamp<std::int64_t>(*seek_, 0, v.frames);
    v.playFrom = v.position;
    v.renderedBlock = 0;
    v.ended = false;
    seek_.reset();
  }
  const bool was = v.playing;
  v.playing = state_ == State::Playing && !v.ended && v.data != nullptr;
  if (was && !v.playing) v.renderedBlock = 0;  // paused or stopped: the position holds
  if (!was && v.playing) v.playFrom = v.position;  // heard from here once the device plays it
  v.gain = gain_;
  if (!was && v.playing) v.lastGain = gain_;  // a start is not a fade
  v.loop = loop_;
  dirty_ = false;
}

bool Voice::EndedOnDevice() const {
  if (state_ != State::Playing || seek_ || !pcm_) return false;
  std::lock_guard lock(mixer_.mutex_);
  return mixer_.PositionOf(*live_, nullptr).ended;
}

void Voice::SettleEnd() {
  if (EndedOnDevice()) state_ = State::Stopped;  // the position stays at the end
}

bool Voice::isPlaying() const { return state_ == State::Playing && pcm_ && !EndedOnDevice(); }

double Voice::positionFrames(std::int64_t* atNs) const {
  std::lock_guard lock(mixer_.mutex_);
  const auto p = mixer_.PositionOf(*live_, atNs);
  if (seek_) return double(std::clamp<std::int64_t>(*seek_, 0, lengthFrames()));
  if (pcmChanged_) return 0;
  return p.frames;
}

void Voice::SetPcm(PcmPtr pcm) {
  pcm_ = std::move(pcm);
  pcmChanged_ = true;
  state_ = State::Stopped;
  seek_ = 0;
  MarkDirty();
}

void Voice::Play() {
  SettleEnd();
  if (!pcm_) return;
  const double at = positionFrames();
  if (state_ == State::Playing || at >= double(lengthFrames())) seek_ = 0;  // restart
  state_ = State::Playing;
  MarkDirty();
}

void Voice::Pause() {
  SettleEnd();
  if (state_ != State::Playing) return;
  // Hold the position where it is heard now; a fraction of a frame rounds forward so the
  // time never steps back.
  const double at = positionFrames();
  seek_ = std::min<std::int64_t>(lengthFrames(), std::int64_t(std::ceil(at - 1e-6)));
  state_ = State::Paused;
  MarkDirty();
}

void Voice::UnPause() {
  if (state_ != State::Paused) return;
  state_ = State::Playing;
  MarkDirty();
}

void Voice::Stop() {
  state_ = State::Stopped;
  seek_ = 0;
  MarkDirty();
}

void Voice::SetPositionFrames(std::int64_t frame) {
  SettleEnd();
  std::int64_t f = std::clamp<std::int64_t>(frame, 0, lengthFrames());
  if (loop_ && f == lengthFrames()) f = 0;
  seek_ = f;
  MarkDirty();
}

void Voice::SetGain(float gain) {
  if (std::isnan(gain)) return;
  gain_ = std::clamp(gain, 0.f, 1.f);
  MarkDirty();
}

void Voice::SetLoop(bool loop) {
  loop_ = loop;
  MarkDirty();
}

}  // namespace engine
