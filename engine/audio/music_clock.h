#pragma once
// MusicClock: a stopwatch in whole milliseconds that is locked to a playing sound, so that what
// it times cannot drift from what is heard.
//
// It counts like a Stopwatch (Start, Stop, Restart; ElapsedMilliseconds), but while its sound
// plays it follows the sound's position as the mixer reports it (interpolated between device
// blocks, the position being heard): once a frame it compares itself with the sound and moves
// towards it by at most a tenth of the time that passed (a device that runs fast or slow is
// followed exactly; a jump of the sound is slewed over, never jumped), never running backwards.
// After Restart it stands at 0 until the sound's first sample is heard, so its zero is the
// moment the music is heard, whatever the block and device latency. Without a sound, or while
// the sound does not play (ended, not started), it runs on the engine clock.
//
// An offset (ms) shifts it against the sound: with an offset of A it shows the sound's position
// minus A (A > 0 when the sound reaches the listener late), waiting at 0 until then.
//
// On the null device the sound's position is the engine clock's, so the clock reads exactly what
// a Stopwatch started with the sound would read.
#include <array>
#include <cstddef>
#include <cstdint>

#include "engine/audio/audio_source.h"
#include "engine/scene/ref.h"

namespace engine {

class MusicClock {
 public:
  // The sound to follow (nullptr: none, a plain stopwatch on the engine clock).
  void Follow(AudioSource* source);
  // Milliseconds the clock stays behind the sound (it may be negative).
  void SetOffsetMilliseconds(double ms) { offsetMs_ = ms; }
  double offsetMilliseconds() const { return offsetMs_; }

  void Start();    // starts or resumes; does nothing when running
  void Stop();     // holds the time
  void Reset();    // stops at 0, waiting for the sound again when started
  void Restart();  // Reset then Start
  bool IsRunning() const { return running_; }

  // What it shows now: whole milliseconds (rounded down), and the same unrounded.
  std::int64_t ElapsedMilliseconds() const;
  double ElapsedMillisecondsExact() const;
  std::int64_t ElapsedNanoseconds() const;
  // What it showed at engine-clock time `ns` in the last few frames (an input event's time): on
  // the line it followed at that moment; never more than it shows now. The clock settles its
  // line on its first read of a frame, so read it every frame for this to be exact.
  double MillisecondsAt(std::int64_t ns) const;
  // The engine-clock time at which it shows (or showed) `ms` on this frame's line: the inverse
  // of MillisecondsAt, never later than now.
  std::int64_t EngineTimeOf(double ms) const;

  // How much it may correct itself, as a share of the time passed.
  static constexpr double kSlew = 0.1;

  // The straight line the clock follows from `fromNs` (engine clock) on: it shows
  // ms + (t - fromNs) x rate at time t (benchmarks compare against it).
  struct Line {
    std::int64_t fromNs;
    double ms, rate;
  };
  Line line() const {
    Sync();
    return {anchorNs_, anchorMs_, running_ ? rate_ : 0.0};
  }

 private:
  // Once a frame (on the first read of the frame): compares with the sound and sets the line
  // (anchor, rate) the clock follows until the next frame.
  void Sync() const;
  double LineAt(std::int64_t ns) const { return anchorMs_ + double(ns - anchorNs_) * 1e-6 * rate_; }
  double SourceMs(bool* playing) const;

  Ref<AudioSource> source_;
  double offsetMs_ = 0;
  bool running_ = false;
  mutable bool heard_ = false;           // the sound has been heard since Restart
  double waitFromMs_ = 0;                // the sound's position when the wait began
  mutable std::int64_t anchorNs_ = 0;    // engine clock
  mutable double anchorMs_ = 0;          // what the clock showed at anchorNs_
  mutable double rate_ = 1;              // clock ms per engine ms along the line
  mutable double shownMs_ = 0;           // the most it has shown (never less from then on)
  mutable std::int64_t syncedFrame_ = -1;
  // The lines of the last frames, oldest first, for MillisecondsAt.
  static constexpr std::size_t kHistory = 8;
  mutable std::array<Line, kHistory> history_{};
  mutable std::size_t historyCount_ = 0;
  void Remember() const;
  // The sound's pace, measured over at least half a second.
  mutable std::int64_t paceNs_ = 0;
  mutable double paceMs_ = 0;
};

}  // namespace engine
