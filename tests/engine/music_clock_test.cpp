// The clock that follows the music: the heard position behind a device's latency, the clock's
// start when the first sample is heard, a device that runs fast or slow, jumps slewed over, the
// offset, and on the null device exactly a stopwatch.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/music_clock.h"
#include "engine/scene/game_object.h"
#include "engine/testing/fake_audio_device.h"
#include "engine/testing/harness.h"
#include "engine/time/clock.h"
#include "engine/time/stopwatch.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> Hum(double seconds) {
  const std::int64_t n = std::int64_t(seconds * kAudioRate);
  std::vector<float> s(std::size_t(n) * 2, 0.1f);
  return AudioClip::Create("hum", s.data(), n, 2, kAudioRate);
}

// A playing sound on a device of the test's choosing (null: the null device).
struct Music {
  AudioSource* source = nullptr;
  MusicClock clock;
  explicit Music(double seconds = 120) {
    source = GameObject::Create("music")->AddComponent<AudioSource>();
    source->SetClip(Hum(seconds));
  }
  void Start() {
    clock.Follow(source);
    source->Play();
    clock.Restart();
  }
  double SourceMs() const { return source->time() * 1000.0; }
};

void UseFakeDevice(double speed, std::int64_t latencyNs, int blockFrames = kAudioBlockFrames) {
  Audio::InitWithDevice([=](Mixer& m) { return std::make_unique<engine::testing::FakeAudioDevice>(m, speed, latencyNs, blockFrames); });
}

double NowMs() { return Clock::Engine().NowNanoseconds() * 1e-6; }

TEST(MusicClockTest, TheSoundIsHeardAfterTheLatencyAndTheClockStartsThen) {
  engine::testing::Harness h({.step = 0.001});
  UseFakeDevice(1.0, 30'000'000, 480);  // blocks of 10 ms, heard 30 ms after they start
  Music m;
  h.Step(3);
  const double playedAt = NowMs();
  m.Start();
  double heardAt = -1;
  while (NowMs() < playedAt + 200) {
    h.Step();
    if (heardAt < 0 && m.SourceMs() > 0) heardAt = NowMs() - 1;  // first heard during this frame
    if (heardAt < 0) EXPECT_EQ(m.clock.ElapsedMilliseconds(), 0) << "nothing heard yet at " << NowMs() - playedAt;
  }
  ASSERT_GE(heardAt, 0) << "the sound was never heard";
  // The first block after the start (at most a block away), then the latency.
  EXPECT_GE(heardAt - playedAt, 30.0);
  EXPECT_LE(heardAt - playedAt, 30.0 + 10.0 + 1.0);
  // From then on the clock counts from the first heard sample, with the sound.
  h.RunFor(1.0);
  EXPECT_NEAR(m.clock.ElapsedMillisecondsExact(), NowMs() - heardAt, 1.5);
  EXPECT_NEAR(m.clock.ElapsedMillisecondsExact(), m.SourceMs(), 1.0);
}

TEST(MusicClockTest, FollowsADeviceThatRunsFastOrSlowAndNeverRunsBackwards) {
  for (double speed : {1.05, 0.95}) {
    SCOPED_TRACE(speed);
    engine::testing::Harness h({.step = 1.0 / 60});
    UseFakeDevice(speed, 10'000'000);
    Music m;
    h.Step();
    m.Start();
    const double startedAt = NowMs();
    double last = -1;
    int backwards = 0;
    while (NowMs() < startedAt + 60'000) {
      h.Step();
      const double now = m.clock.ElapsedMillisecondsExact();
      if (now < last) ++backwards;
      last = now;
    }
    EXPECT_EQ(backwards, 0);
    // A minute of the engine clock is a minute of the device's own time, and the clock with it.
    EXPECT_NEAR(m.SourceMs(), 60'000 * speed, 60);
    EXPECT_NEAR(m.clock.ElapsedMillisecondsExact(), m.SourceMs(), 1.0);
    // Between two frames it moves at the sound's pace, not the engine clock's.
    const double before = m.clock.ElapsedMillisecondsExact();
    h.RunFor(1.0);
    EXPECT_NEAR(m.clock.ElapsedMillisecondsExact() - before, 1000 * speed, 2.0);
  }
}

TEST(MusicClockTest, AJumpOfTheSoundIsSlewedOverNeverJumped) {
  engine::testing::Harness h({.step = 1.0 / 60});
  Music m;
  h.Step();
  m.Start();
  h.RunFor(2.0);
  const double before = m.clock.ElapsedMillisecondsExact();
  m.source->SetTime(m.source->time() + 0.5);  // half a second ahead
  h.Step();
  const double step = m.clock.ElapsedMillisecondsExact() - before;
  EXPECT_GT(step, 1000.0 / 60);
  EXPECT_LE(step, 1000.0 / 60 * (1 + MusicClock::kSlew) + 0.01) << "at most a tenth faster";
  // Caught up after the half second over five seconds or so.
  h.RunFor(6.0);
  EXPECT_NEAR(m.clock.ElapsedMillisecondsExact(), m.SourceMs(), 1.0);
  // A jump back is never followed backwards: the clock runs slower until the sound is back.
  const double atJump = m.clock.ElapsedMillisecondsExact();
  m.source->SetTime(m.source->time() - 0.3);
  for (int i = 0; i < 60; ++i) {
    const double was = m.clock.ElapsedMillisecondsExact();
    h.Step();
    const double now = m.clock.ElapsedMillisecondsExact();
    EXPECT_GE(now, was);
    EXPECT_GE(now - was, 1000.0 / 60 * (1 - MusicClock::kSlew) - 0.01);
  }
  EXPECT_GT(m.clock.ElapsedMillisecondsExact(), atJump);
  h.RunFor(5.0);
  EXPECT_NEAR(m.clock.ElapsedMillisecondsExact(), m.SourceMs(), 1.0);
}

TEST(MusicClockTest, AnOffsetHoldsTheClockBehindTheSound) {
  engine::testing::Harness h({.step = 0.001});
  Music m;
  m.clock.SetOffsetMilliseconds(50);
  h.Step();
  m.Start();
  h.RunFor(0.04);
  EXPECT_EQ(m.clock.ElapsedMilliseconds(), 0) << "waits until the sound is 50 ms in";
  h.RunFor(0.5);
  EXPECT_NEAR(m.clock.ElapsedMillisecondsExact(), m.SourceMs() - 50, 0.001);
}

TEST(MusicClockTest, OnTheNullDeviceItReadsAsAStopwatchStartedWithTheSound) {
  engine::testing::Harness h({.step = 1.0 / 60});
  Music m;
  h.Step();
  m.Start();
  Stopwatch sw = Stopwatch::StartNew();
  for (int frame = 0; frame < 600; ++frame) {
    if (frame == 200) {  // a pause of 0.5 s
      m.clock.Stop();
      m.source->Pause();
      sw.Stop();
    }
    if (frame == 230) {
      m.clock.Start();
      m.source->UnPause();
      sw.Start();
    }
    h.Step();
    ASSERT_EQ(m.clock.ElapsedMilliseconds(), sw.ElapsedMilliseconds()) << "frame " << frame;
    // A moment inside the frame just passed (an input event's time) reads as the stopwatch did then.
    if (m.clock.IsRunning() && frame > 2 && frame != 230) {
      const std::int64_t ns = Clock::Engine().NowNanoseconds() - 5'000'000;
      EXPECT_NEAR(m.clock.MillisecondsAt(ns), double(sw.ElapsedNanoseconds() - 5'000'000) * 1e-6, 1e-3);
      EXPECT_NEAR(double(m.clock.EngineTimeOf(m.clock.MillisecondsAt(ns))), double(ns), 2.0);
    }
  }
}

}  // namespace
