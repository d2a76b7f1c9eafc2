#include "engine/audio/music_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/time/clock.h"
#include "engine/time/time.h"

namespace engine {
namespace {
// A pace this close to the engine clock's is the engine clock's: the null device, a sound card
// within its crystal's tolerance.
constexpr double kSamePace = 2e-4;
constexpr std::int64_t kPaceWindowNs = 500'000'000;
std::int64_t Now() { return Clock::Engine().NowNanoseconds(); }
}  // namespace

void MusicClock::Follow(AudioSource* source) { source_ = source; }

double MusicClock::SourceMs(bool* playing) const {
  AudioSource* s = source_.Get();
  *playing = s && s->isPlaying();
  return s ? s->time() * 1000.0 : 0.0;
}

void MusicClock::Start() {
  if (running_) return;
  running_ = true;
  anchorNs_ = Now();
  anchorMs_ = shownMs_;
  const bool waiting = source_ && !heard_;
  rate_ = waiting ? 0.0 : 1.0;
  if (waiting) {
    bool playing = false;
    waitFromMs_ = SourceMs(&playing);
  }
  paceNs_ = 0;
  historyCount_ = 0;  // nothing before this start is judged on these lines
  Remember();
  // The sound moves from the next frame on: this frame reads the line just started.
  syncedFrame_ = Time::frameCount();
}

void MusicClock::Remember() const {
  const Line l{anchorNs_, anchorMs_, rate_};
  if (historyCount_ > 0 && history_[historyCount_ - 1].fromNs == l.fromNs) {
    history_[historyCount_ - 1] = l;
    return;
  }
  if (historyCount_ == kHistory) {
    for (std::size_t i = 1; i < kHistory; ++i) history_[i - 1] = history_[i];
    --historyCount_;
  }
  history_[historyCount_++] = l;
}

void MusicClock::Stop() {
  if (!running_) return;
  shownMs_ = ElapsedMillisecondsExact();
  running_ = false;
}

void MusicClock::Reset() {
  running_ = false;
  heard_ = false;
  anchorMs_ = shownMs_ = 0;
  rate_ = 1;
  paceNs_ = 0;
  syncedFrame_ = -1;
}

void MusicClock::Restart() {
  Reset();
  Start();
}

void MusicClock::Sync() const {
  if (!running_) return;
  const std::int64_t frame = Time::frameCount();
  if (frame == syncedFrame_) return;
  syncedFrame_ = frame;
  const std::int64_t now = Now();
  const double cur = std::max(shownMs_, LineAt(now));
  bool playing = false;
  const double raw = SourceMs(&playing);
  const double target = raw - offsetMs_;
  auto follow = [&](double ms, double rate) {
    anchorNs_ = now;
    anchorMs_ = std::max(ms, shownMs_);
    rate_ = rate;
    Remember();
  };
  if (!source_) {
    follow(cur, 1.0);
    return;
  }
  if (!heard_) {
    // Waiting for the first sample to be heard (and for the offset to pass).
    if (playing && raw > waitFromMs_ && target > shownMs_) {
      heard_ = true;
      paceNs_ = now;
      paceMs_ = raw;
      follow(target, 1.0);
    } else {
      follow(shownMs_, 0.0);
    }
    return;
  }
  if (!playing) {  // ended or not playing: on the engine clock
    paceNs_ = 0;
    follow(cur, 1.0);
    return;
  }
  // The sound's pace, for the line between frames.
  double rate = rate_ > 0 ? rate_ : 1.0;
  if (paceNs_ == 0) {
    paceNs_ = now;
    paceMs_ = raw;
  } else if (now - paceNs_ >= kPaceWindowNs) {
    const double measured = (raw - paceMs_) / (double(now - paceNs_) * 1e-6);
    // A pace beyond what a device runs at is a jump of the sound (a seek), not its pace.
    if (std::fabs(measured - 1.0) <= kSlew) rate = std::fabs(measured - 1.0) < kSamePace ? 1.0 : measured;
    paceNs_ = now;
    paceMs_ = raw;
  }
  // Towards the sound by at most a tenth of the time passed since the last frame.
  const double budget = kSlew * double(now - anchorNs_) * 1e-6;
  const double error = target - cur;
  const double next = std::fabs(error) <= budget ? target : cur + std::copysign(budget, error);
  follow(next, rate);
}

double MusicClock::ElapsedMillisecondsExact() const {
  if (!running_) return shownMs_;
  Sync();
  shownMs_ = std::max(shownMs_, LineAt(Now()));
  return shownMs_;
}

std::int64_t MusicClock::ElapsedMilliseconds() const {
  return static_cast<std::int64_t>(std::floor(ElapsedMillisecondsExact() + 1e-9));
}

std::int64_t MusicClock::ElapsedNanoseconds() const { return std::llround(ElapsedMillisecondsExact() * 1e6); }

double MusicClock::MillisecondsAt(std::int64_t ns) const {
  const double shown = ElapsedMillisecondsExact();
  // The line in force at `ns`: the last one that began at or before it (the present line for a
  // moment before everything remembered).
  for (std::size_t i = historyCount_; i-- > 0;) {
    const Line& l = history_[i];
    if (l.fromNs > ns) continue;
    return std::min(shown, l.ms + double(ns - l.fromNs) * 1e-6 * l.rate);
  }
  // Before everything remembered: before a (re)start the clock stood where that start found it.
  if (historyCount_ > 0) return std::min(shown, history_[0].ms);
  return std::min(shown, LineAt(ns));
}

std::int64_t MusicClock::EngineTimeOf(double ms) const {
  ElapsedMillisecondsExact();
  const std::int64_t now = Now();
  if (!running_ || !(rate_ > 0)) return now;
  const std::int64_t at = anchorNs_ + std::llround((ms - anchorMs_) / rate_ * 1e6);
  return std::min(at, now);
}

}  // namespace engine
