#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/voice.h"
#include "engine/time/clock.h"

namespace engine {
namespace {
constexpr float kToFloat = 1.f / 32768.f;

// Adds `n` frames of a sound into `out`, the gain moving linearly from g0 to g1 over the block
// (of `blockFrames`, of which these are frames `at`...) so that a change of volume never clicks.
void MixInto(float* out, const std::int16_t* in, int n, int at, int blockFrames, float g0, float g1) {
  if (g0 == g1) {
    const float g = g0 * kToFloat;
    if (g == 0.f) return;
    for (int i = 0; i < n * 2; ++i) out[i] += float(in[i]) * g;
    return;
  }
  const float step = (g1 - g0) / float(blockFrames);
  for (int i = 0; i < n; ++i) {
    const float g = (g0 + step * float(at + i + 1)) * kToFloat;
    out[2 * i] += float(in[2 * i]) * g;
    out[2 * i + 1] += float(in[2 * i + 1]) * g;
  }
}
}  // namespace

Mixer::Mixer() = default;
Mixer::~Mixer() = default;

void Mixer::Render(float* out, int frames, std::int64_t blockStartNs, double nsPerFrame) {
  std::lock_guard lock(mutex_);
  std::memset(out, 0, sizeof(float) * std::size_t(frames) * 2);
  ++block_;
  bool anyPlaying = false;
  for (detail::LiveVoice* v : voices_) {
    if (!v->playing) continue;
    anyPlaying = true;
    const std::int64_t start = v->position;
    int done = 0;
    while (done < frames) {
      if (v->position >= v->frames) {
        if (v->loop && v->frames > 0) {
          v->position = 0;
          v->playFrom = 0;
        } else {
          break;
        }
      }
      const int n = int(std::min<std::int64_t>(frames - done, v->frames - v->position));
      MixInto(out + 2 * done, v->data + 2 * v->position, n, done, frames, v->lastGain, v->gain);
      v->position += n;
      done += n;
    }
    if (!v->loop && v->position >= v->frames) {
      v->playing = false;
      v->ended = true;
    }
    v->blockStart = start;
    v->blockAdvance = done;
    v->renderedBlock = block_;
    v->lastGain = v->gain;
  }
  // Nothing sounding: nothing to hold down, the next sound starts at its own level.
  if (!anyPlaying) limiterGain_ = 1.f;
  const float m0 = lastMaster_, m1 = master_;
  const float step = (m1 - m0) / float(frames);
  for (int i = 0; i < frames; ++i) {
    const float g = m0 == m1 ? m1 : m0 + step * float(i + 1);
    float& left = out[2 * i];
    float& right = out[2 * i + 1];
    left *= g;
    right *= g;
    // The limiter: a frame whose peak would pass the ceiling is turned down to it at once, and
    // the gain comes back up smoothly (kLimiterRelease) once the sum is quiet again. Below the
    // ceiling, with the gain back at 1, the sum passes untouched.
    const float peak = std::max(std::fabs(left), std::fabs(right));
    limiterGain_ += (1.f - limiterGain_) * kLimiterRelease;
    if (peak * limiterGain_ > kLimiterCeiling) limiterGain_ = kLimiterCeiling / peak;
    if (limiterGain_ > 0.99999f) limiterGain_ = 1.f;
    left = std::clamp(left * limiterGain_, -kLimiterCeiling, kLimiterCeiling);
    right = std::clamp(right * limiterGain_, -kLimiterCeiling, kLimiterCeiling);
  }
  lastMaster_ = m1;
  blockStartNs_ = blockStartNs;
  nsPerFrame_ = nsPerFrame > 0 ? nsPerFrame : 1e9 / kAudioRate;
  framesRendered_ += frames;
  if (tap_) tap_(out, frames, blockStartNs);
}

Mixer::Position Mixer::PositionOf(const detail::LiveVoice& v, std::int64_t* atNs) const {
  const std::int64_t now = clock_ ? clock_->NowNanoseconds() : Clock::Engine().NowNanoseconds();
  if (atNs) *atNs = now;
  if (v.renderedBlock == 0 || v.renderedBlock != block_) return {double(v.position), v.ended};
  // Rendered in the latest block: interpolate along it at the moment being heard now, never past
  // the block's end, and (the blocks before it were played at the same pace) back into the
  // earlier blocks as far as where this run of playing began.
  double elapsed = double(now - latencyNs_ - blockStartNs_) / nsPerFrame_;
  elapsed = std::min(elapsed, double(v.blockAdvance));
  if (!v.loop) elapsed = std::max(elapsed, double(v.playFrom - v.blockStart));
  double pos = double(v.blockStart) + elapsed;
  if (v.loop && v.frames > 0) pos = std::fmod(std::fmod(pos, double(v.frames)) + double(v.frames), double(v.frames));
  return {pos, v.ended && elapsed >= double(v.blockAdvance)};
}

void Mixer::SetDeviceClock(const Clock* clock) {
  std::lock_guard lock(mutex_);
  clock_ = clock;
  // A new device starts a new timeline: voices report their plain position until it renders.
  block_ += 1;
}

void Mixer::SetOutputLatency(std::int64_t ns) {
  std::lock_guard lock(mutex_);
  latencyNs_ = std::max<std::int64_t>(0, ns);
}
std::int64_t Mixer::outputLatencyNs() const {
  std::lock_guard lock(mutex_);
  return latencyNs_;
}

std::int64_t Mixer::DeviceNowNs() const {
  std::lock_guard lock(mutex_);
  return clock_ ? clock_->NowNanoseconds() : Clock::Engine().NowNanoseconds();
}

void Mixer::SetMasterVolume(float volume) {
  if (std::isnan(volume)) return;
  std::lock_guard lock(mutex_);
  master_ = std::clamp(volume, 0.f, 1.f);
}
float Mixer::masterVolume() const {
  std::lock_guard lock(mutex_);
  return master_;
}

float Mixer::limiterGain() const {
  std::lock_guard lock(mutex_);
  return limiterGain_;
}

void Mixer::SetTap(Tap tap) {
  std::lock_guard lock(mutex_);
  tap_ = std::move(tap);
}

void Mixer::Commit() {
  if (dirty_.empty()) return;
  std::vector<PcmPtr> release;  // sounds no voice reads any more, freed after the lock
  {
    std::lock_guard lock(mutex_);
    for (Voice* v : dirty_) v->ApplyLocked(release);
  }
  dirty_.clear();
}

std::uint64_t Mixer::blocksRendered() const {
  std::lock_guard lock(mutex_);
  return block_;
}
std::int64_t Mixer::framesRendered() const {
  std::lock_guard lock(mutex_);
  return framesRendered_;
}

}  // namespace engine
