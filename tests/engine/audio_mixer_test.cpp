// The mixer's playback clock as a real sound card drives it: blocks rendered from another
// thread at a pace of their own, the time interpolated between them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>
#include <thread>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/mixer.h"
#include "engine/audio/voice.h"
#include "engine/time/clock.h"
#include "tests/engine/audio_test_support.h"

using namespace engine;
using namespace audio_test;

namespace {
constexpr double kNsPerFrame = 1e9 / 48000;

struct SimulatedCard {
  Mixer mixer;
  ManualClock clock;  // the device clock
  std::vector<float> out;
  std::vector<float> block = std::vector<float>(512 * 2);
  SimulatedCard() { mixer.SetDeviceClock(&clock); }
  // One device callback at the clock's present.
  void Callback(double nsPerFrame = kNsPerFrame) {
    mixer.Render(block.data(), 512, clock.NowNanoseconds(), nsPerFrame);
    out.insert(out.end(), block.begin(), block.end());
  }
};

PcmPtr Ramp(std::int64_t frames) { return RampClip(frames)->pcm(); }
}  // namespace

TEST(AudioMixer, TimeIsInterpolatedBetweenBlocksAndNeverPassesTheNext) {
  SimulatedCard card;
  Voice v(card.mixer);
  v.SetPcm(Ramp(48000));
  v.Play();
  card.mixer.Commit();
  EXPECT_EQ(v.positionFrames(), 0.0) << "nothing heard before the first block";
  card.Callback();
  card.clock.AdvanceNanoseconds(5'000'000);
  EXPECT_NEAR(v.positionFrames(), 240, 1e-6);
  card.clock.AdvanceNanoseconds(20'000'000);  // the next callback is late
  EXPECT_EQ(v.positionFrames(), 512.0) << "held at the end of what was rendered";
  card.Callback();
  EXPECT_EQ(v.positionFrames(), 512.0) << "and continues from there, without a jump";
  card.clock.AdvanceNanoseconds(1'000'000);
  EXPECT_NEAR(v.positionFrames(), 560, 1e-6);
}

// A card that runs 6 % fast with jittery callbacks (as SDL's dummy driver does), read at random
// moments: the time never runs backwards and stays within a millisecond of the frames consumed.
TEST(AudioMixer, OnAJitteryFastCardTheClockIsMonotonicAndClose) {
  SimulatedCard card;
  Voice v(card.mixer);
  v.SetPcm(Ramp(48000 * 20));
  v.Play();
  card.mixer.Commit();
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> jitter(-0.3e6, 0.3e6), read(0, 1);
  const double period = 512 * kNsPerFrame / 1.06;
  const double pace = kNsPerFrame / 1.06;  // what the device measures of itself
  std::vector<std::int64_t> when;           // callback times
  double last = -1, worst = 0;
  std::int64_t t = 0;
  for (int k = 0; k < 1500; ++k) {
    const std::int64_t next = std::int64_t((k + 1) * period + jitter(rng));
    card.clock.AdvanceNanoseconds(t - card.clock.NowNanoseconds());
    card.Callback(pace);
    when.push_back(t);
    for (int r = 0; r < 7; ++r) {
      const std::int64_t at = t + std::int64_t(read(rng) * double(next - t));
      if (at < card.clock.NowNanoseconds()) continue;
      card.clock.AdvanceNanoseconds(at - card.clock.NowNanoseconds());
      const double pos = v.positionFrames();
      ASSERT_GE(pos, last) << "ran backwards at callback " << k;
      ASSERT_LE(pos, double(512 * (k + 1))) << "passed the next block";
      // Frames consumed at this moment: along the line from this callback to the next.
      const double truth = 512 * (k + double(at - t) / double(next - t));
      worst = std::max(worst, std::abs(pos - truth) / 48.0);  // in ms
      last = pos;
    }
    t = next;
  }
  EXPECT_LT(worst, 1.0) << "worst error in ms";
}

TEST(AudioMixer, PauseHoldsWhereItIsHeardAndResumesThere) {
  SimulatedCard card;
  Voice v(card.mixer);
  v.SetPcm(Ramp(48000));
  v.Play();
  card.mixer.Commit();
  card.Callback();
  card.clock.AdvanceNanoseconds(4'000'000);  // 192 frames into the block
  v.Pause();
  card.mixer.Commit();
  EXPECT_EQ(v.positionFrames(), 192.0);
  card.clock.AdvanceNanoseconds(7'000'000);
  card.Callback();
  EXPECT_EQ(v.positionFrames(), 192.0);
  for (int i = 512; i < 1024; ++i) ASSERT_EQ(card.out[std::size_t(2 * i)], 0.f) << "silent while paused";
  v.UnPause();
  card.mixer.Commit();
  card.clock.AdvanceNanoseconds(10'000'000);
  card.Callback();
  EXPECT_EQ(RampIndex(card.out[2 * 1024]), 192) << "the block after the pause starts at the paused sample";
  EXPECT_EQ(v.positionFrames(), 192.0);
  card.clock.AdvanceNanoseconds(1'000'000);
  EXPECT_NEAR(v.positionFrames(), 240, 1e-6);
}

// The device may render between two Play calls of one frame; they still start together,
// because the frame's changes reach the device in one commit.
TEST(AudioMixer, SourcesStartedInOneFrameStartTogetherEvenIfABlockFallsBetween) {
  SimulatedCard card;
  Voice a(card.mixer), b(card.mixer);
  a.SetPcm(Ramp(48000));
  b.SetPcm(Ramp(48000));
  card.mixer.Commit();
  a.Play();
  card.Callback();  // the sound card's thread runs in between
  b.Play();
  card.mixer.Commit();
  card.clock.AdvanceNanoseconds(10'000'000);
  card.Callback();
  EXPECT_EQ(card.out[0], 0.f) << "the first block came before the commit";
  EXPECT_EQ(RampIndex(card.out[2 * 512 + 2 * 100] / 2), 100) << "both at frame 100 of their sounds";
  card.clock.AdvanceNanoseconds(3'000'000);
  EXPECT_EQ(a.positionFrames(), b.positionFrames());
}

TEST(AudioMixer, VolumeChangesFadeOverOneBlockWithoutAClick) {
  SimulatedCard card;
  Voice v(card.mixer);
  v.SetPcm(LevelClip(48000, 0.5f)->pcm());
  v.Play();
  card.mixer.Commit();
  card.Callback();
  v.SetGain(0.f);
  card.mixer.Commit();
  card.Callback();
  const float* blk = card.out.data() + 2 * 512;
  for (int i = 1; i < 512; ++i) ASSERT_LE(blk[2 * i], blk[2 * i - 2]) << "falls steadily";
  EXPECT_LT(blk[0] , 0.5f);
  EXPECT_GT(blk[0], 0.49f) << "no jump at the start of the fade";
  EXPECT_EQ(blk[2 * 511], 0.f);
}

TEST(AudioMixer, TheLimiterKeepsTheSumBelowFullScaleAndLeavesQuietSoundAlone) {
  SimulatedCard card;
  Voice quiet(card.mixer), loud1(card.mixer), loud2(card.mixer);
  quiet.SetPcm(LevelClip(48000, 0.5f)->pcm());
  quiet.Play();
  card.mixer.Commit();
  for (int i = 0; i < 4; ++i) card.Callback();
  for (std::size_t i = 0; i < card.out.size(); ++i) ASSERT_FLOAT_EQ(card.out[i], 0.5f) << "untouched below the ceiling";

  // Three half-scale sounds together would reach 1.5.
  loud1.SetPcm(LevelClip(48000, 0.5f)->pcm());
  loud2.SetPcm(LevelClip(48000, 0.5f)->pcm());
  loud1.Play();
  loud2.Play();
  card.mixer.Commit();
  card.out.clear();
  for (int i = 0; i < 20; ++i) card.Callback();
  float peak = 0;
  for (float v : card.out) peak = std::max(peak, std::fabs(v));
  EXPECT_LE(peak, Mixer::kLimiterCeiling);
  EXPECT_GT(peak, Mixer::kLimiterCeiling - 1e-3f) << "turned down to the ceiling, not further";
  EXPECT_LT(peak, 32767.f / 32768.f) << "no sample at full scale";

  // The loud ones stop: the gain comes back up over a few tenths of a second, without a jump.
  loud1.Stop();
  loud2.Stop();
  card.mixer.Commit();
  card.out.clear();
  for (int i = 0; i < 60; ++i) card.Callback();  // 0.64 s
  for (std::size_t i = 2; i < card.out.size(); i += 2) ASSERT_GE(card.out[i], card.out[i - 2]) << "rises steadily";
  EXPECT_LT(card.out[0], 0.5f);
  EXPECT_NEAR(card.out.back(), 0.5f, 1e-4f);
  EXPECT_NEAR(card.mixer.limiterGain(), 1.f, 1e-3f);
}

// The sound card path for real, on SDL's dummy driver (the test binary selects it): the time
// moves on and never back while the driver's thread renders.
TEST(AudioMixer, OnSdlsDummyDriverTheTimeRunsForward) {
  Mixer mixer;
  std::string why;
  auto device = SdlAudioDevice::Open(mixer, &why);
  if (!device) GTEST_SKIP() << "no SDL audio driver: " << why;
  Voice v(mixer);
  v.SetPcm(Ramp(48000 * 5));
  v.Play();
  mixer.Commit();
  double last = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(150);
  while (std::chrono::steady_clock::now() < end) {
    const double pos = v.positionFrames();
    ASSERT_GE(pos, last);
    last = pos;
    std::this_thread::sleep_for(std::chrono::microseconds(300));
  }
  EXPECT_GT(last, 48.0 * 50) << "at least 50 ms played in 150 ms";
  EXPECT_LT(last, 48.0 * 400);
  EXPECT_TRUE(v.isPlaying());
  device.reset();
}
