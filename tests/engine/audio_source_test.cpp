// Audio sources on the null device, in the headless engine with a 1 ms step: the playback time
// follows the engine clock exactly, and what the mixer renders is what the transport says.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/testing/harness.h"
#include "tests/engine/audio_test_support.h"

using namespace engine;
using namespace audio_test;

namespace {
class AudioPlayback : public ::testing::Test {
 protected:
  engine::testing::Harness h{engine::testing::HarnessOptions{.step = 0.001}};
  std::vector<float> out;  // every frame the null device rendered, from its start at time 0

  void SetUp() override {
    Audio::EnsureStarted();
    Audio::mixer().SetTap([this](const float* s, int n, std::int64_t) { out.insert(out.end(), s, s + 2 * n); });
  }
  void TearDown() override {
    Audio::mixer().SetTap(nullptr);
    Audio::SetMasterVolume(1);
  }
  AudioSource* Source(std::shared_ptr<AudioClip> clip, const char* name = "player") {
    auto* s = GameObject::Create(name)->AddComponent<AudioSource>();
    s->SetClip(std::move(clip));
    return s;
  }
  // The device frame heard at engine time t (the null device started at 0).
  static std::size_t FrameAt(double t) { return std::size_t(std::llround(t * 48000)); }
  float Left(std::size_t frame) const { return frame * 2 < out.size() ? out[frame * 2] : -99.f; }
};
}  // namespace

TEST_F(AudioPlayback, TimeAdvancesExactlyWithTheEngineClock) {
  auto* src = Source(RampClip(48000));
  h.Step(3);
  src->Play();
  const double t0 = h.now();
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0);
  for (int k = 1; k <= 600; ++k) {
    h.Step();
    ASSERT_NEAR(src->time(), h.now() - t0, 1e-9) << "frame " << k;
    ASSERT_EQ(src->timeSamples(), 48 * k);
  }
  // What was heard is the clip from its first frame, starting when Play was called.
  const std::size_t start = FrameAt(t0);
  for (std::size_t j = 0; j < 600 * 48; j += 97) ASSERT_EQ(RampIndex(Left(start + j)), std::int64_t(j)) << j;
  EXPECT_EQ(Left(start - 1), 0.f);
}

TEST_F(AudioPlayback, PauseHoldsTheTimeAndResumesFromTheSameSample) {
  auto* src = Source(RampClip(48000));
  src->Play();
  h.RunFor(0.1);
  src->Pause();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->timeSamples(), 4800);
  const double pausedAt = h.now();
  for (int k = 0; k < 50; ++k) {
    h.Step();
    ASSERT_EQ(src->timeSamples(), 4800);
  }
  for (std::size_t f = FrameAt(pausedAt) + 1; f < FrameAt(h.now()); ++f) ASSERT_EQ(Left(f), 0.f) << "silent while paused";
  src->UnPause();
  const double resumedAt = h.now();
  EXPECT_TRUE(src->isPlaying());
  h.RunFor(0.02);
  EXPECT_NEAR(src->time(), 0.12, 1e-9);
  EXPECT_EQ(RampIndex(Left(FrameAt(resumedAt))), 4800) << "the first frame after the pause is the one it stopped at";
  EXPECT_EQ(RampIndex(Left(FrameAt(resumedAt) + 1)), 4801);

  // Play on a paused source resumes too, as UnPause does.
  src->Pause();
  h.RunFor(0.01);
  src->Play();
  h.RunFor(0.01);
  EXPECT_NEAR(src->time(), 0.13, 1e-9);
}

TEST_F(AudioPlayback, SettingTheTimeSeeks) {
  auto* src = Source(RampClip(48000));
  src->Play();
  h.RunFor(0.05);
  src->SetTime(0.5);
  EXPECT_EQ(src->time(), 0.5) << "reads back at once";
  const double seekAt = h.now();
  h.RunFor(0.01);
  EXPECT_NEAR(src->time(), 0.51, 1e-9);
  EXPECT_EQ(RampIndex(Left(FrameAt(seekAt))), 24000);

  src->Pause();
  src->SetTime(0.25);
  h.RunFor(0.01);
  EXPECT_EQ(src->time(), 0.25) << "a paused source holds the new time";
  src->UnPause();
  h.RunFor(0.01);
  EXPECT_NEAR(src->time(), 0.26, 1e-9);

  src->SetTime(-3);
  EXPECT_EQ(src->time(), 0.0);
  src->SetTimeSamples(12345);
  EXPECT_EQ(src->timeSamples(), 12345);
  src->SetTime(60);  // past the end: at the end, finished
  EXPECT_EQ(src->time(), 1.0);
  h.Step();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 1.0);
}

TEST_F(AudioPlayback, IsPlayingTurnsFalseWhenTheClipEnds) {
  auto* src = Source(RampClip(9600));  // 0.2 s
  src->Play();
  const double t0 = h.now();
  ASSERT_TRUE(h.RunUntil([&] { return !src->isPlaying(); }, 1000));
  EXPECT_NEAR(h.now() - t0, 0.2, 1e-9) << "ends on the frame its time reaches the length";
  EXPECT_EQ(src->time(), 0.2);
  EXPECT_EQ(src->clip()->length(), 0.2);
  h.RunFor(0.05);
  EXPECT_EQ(src->time(), 0.2) << "stays at the end";
  EXPECT_EQ(Left(FrameAt(h.now()) - 10), 0.f);
  // Playing again starts from the beginning.
  src->Play();
  h.RunFor(0.01);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.01, 1e-9);
}

TEST_F(AudioPlayback, ALoopingClipWrapsAndKeepsPlaying) {
  auto* src = Source(RampClip(4800));  // 0.1 s
  src->SetLoop(true);
  src->Play();
  const double t0 = h.now();
  h.RunFor(0.25);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.05, 1e-9);
  EXPECT_EQ(RampIndex(Left(FrameAt(t0) + 4800)), 0) << "frame 0 follows the last frame without a gap";
  EXPECT_EQ(RampIndex(Left(FrameAt(t0) + 4799)), 4799);
}

TEST_F(AudioPlayback, MuteSilencesButTimeRunsOn) {
  auto* src = Source(LevelClip(48000, 0.5f));
  src->Play();
  h.RunFor(0.02);
  EXPECT_NEAR(Left(FrameAt(h.now()) - 1), 0.5f, 1e-4);
  src->SetMute(true);
  EXPECT_TRUE(src->mute());
  const double mutedAt = h.now();
  h.RunFor(0.05);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_NEAR(src->time(), 0.07, 1e-9);
  // After a short fade (one device block) it is silent.
  for (std::size_t f = FrameAt(mutedAt) + 48; f < FrameAt(h.now()); ++f) ASSERT_EQ(Left(f), 0.f);
  src->SetMute(false);
  h.RunFor(0.01);
  EXPECT_NEAR(Left(FrameAt(h.now()) - 1), 0.5f, 1e-4);
  EXPECT_NEAR(src->time(), 0.08, 1e-9);
}

TEST_F(AudioPlayback, TwoSourcesStartedTogetherPlayInStep) {
  auto* inst = Source(LevelClip(48000, 0.2f), "inst");
  auto* voices = Source(LevelClip(48000, 0.3f), "voices");
  h.Step(5);
  inst->Play();
  voices->Play();
  const double t0 = h.now();
  for (int k = 0; k < 300; ++k) {
    h.Step();
    ASSERT_EQ(inst->timeSamples(), voices->timeSamples());
  }
  // They start on the same sample: the very first frame heard is already the sum.
  EXPECT_EQ(Left(FrameAt(t0) - 1), 0.f);
  EXPECT_NEAR(Left(FrameAt(t0)), 0.5f, 1e-4);
  // Paused and resumed together, they stay together.
  inst->Pause();
  voices->Pause();
  h.RunFor(0.03);
  inst->UnPause();
  voices->UnPause();
  h.RunFor(0.03);
  EXPECT_EQ(inst->timeSamples(), voices->timeSamples());
  EXPECT_NEAR(inst->time(), 0.33, 1e-9);
}

TEST_F(AudioPlayback, VolumeAndMasterVolumeScaleTheMix) {
  auto* a = Source(LevelClip(48000, 0.5f));
  a->Play();
  h.RunFor(0.01);
  const float full = Left(FrameAt(h.now()) - 1);
  EXPECT_NEAR(full, 0.5f, 1e-4);
  a->SetVolume(0.5f);
  h.RunFor(0.01);
  EXPECT_NEAR(Left(FrameAt(h.now()) - 1), 0.25f, 1e-4);
  AudioListener::SetVolume(0.5f);
  EXPECT_EQ(Audio::masterVolume(), 0.5f);
  h.RunFor(0.01);
  EXPECT_NEAR(Left(FrameAt(h.now()) - 1), 0.125f, 1e-4);
  a->SetVolume(7.f);
  EXPECT_EQ(a->volume(), 1.f) << "volume is 0 to 1";
  AudioListener::SetVolume(1.f);
  // Loud sources together are held below full scale by the mixer's limiter, never wrapped.
  auto* b = Source(LevelClip(48000, 0.5f));
  auto* c = Source(LevelClip(48000, 0.5f));
  b->Play();
  c->Play();
  h.RunFor(0.01);
  EXPECT_FLOAT_EQ(Left(FrameAt(h.now()) - 1), Mixer::kLimiterCeiling);
}

TEST_F(AudioPlayback, StopRewindsAndANewClipStops) {
  auto* src = Source(RampClip(48000));
  src->Play();
  h.RunFor(0.1);
  src->Stop();
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0);
  src->Play();
  h.RunFor(0.01);
  EXPECT_NEAR(src->time(), 0.01, 1e-9);
  src->Play();  // while playing: from the start again
  EXPECT_EQ(src->time(), 0.0);
  h.RunFor(0.01);
  src->SetClip(RampClip(2400));
  EXPECT_FALSE(src->isPlaying());
  EXPECT_EQ(src->time(), 0.0);
  EXPECT_EQ(src->clip()->samples(), 2400);

  auto loading = std::make_shared<AudioClip>("still loading");
  loading->SetLoading();
  src->SetClip(loading);
  src->Play();
  EXPECT_FALSE(src->isPlaying()) << "a clip without data does not play";
  h.Step();
  EXPECT_EQ(src->time(), 0.0);
}

TEST_F(AudioPlayback, SourcesEndWithTheirObjectAndScene) {
  // Switched off: stops.
  auto* a = Source(LevelClip(48000, 0.25f), "switched off");
  a->Play();
  h.RunFor(0.02);
  a->gameObject().SetActive(false);
  EXPECT_FALSE(a->isPlaying());
  h.Step(2);
  EXPECT_EQ(Left(FrameAt(h.now()) - 1), 0.f);

  // Destroyed: silent from the next frame on.
  auto* b = Source(LevelClip(48000, 0.25f), "destroyed");
  b->Play();
  h.RunFor(0.02);
  Destroy(&b->gameObject());
  h.Step(3);
  EXPECT_EQ(Left(FrameAt(h.now()) - 1), 0.f);

  // A scene's sources, one playing on awake, end when another scene replaces it.
  auto clip = LevelClip(48000, 0.25f);
  SceneManager::Register(-1, "audio test stage", [clip](Scene& s) {
    auto* src = s.CreateObject("music")->AddComponent<AudioSource>();
    src->SetClip(clip);
    src->playOnAwake = true;
  });
  SceneManager::Register(-1, "audio test quiet", [](Scene&) {});
  h.LoadScene("audio test stage");
  h.RunFor(0.02);
  auto* music = GameObject::Find("music")->GetComponent<AudioSource>();
  EXPECT_TRUE(music->isPlaying());
  EXPECT_NEAR(Left(FrameAt(h.now()) - 1), 0.25f, 1e-4);
  h.LoadScene("audio test quiet");
  h.Step(2);
  EXPECT_EQ(Left(FrameAt(h.now()) - 1), 0.f);
}

TEST_F(AudioPlayback, TheNullDeviceConsumesExactlyTheEngineClock) {
  const std::int64_t before = Audio::mixer().framesRendered();  // the counter spans every run
  h.SetStep(1.0 / 60);
  h.Step(100);
  EXPECT_EQ(Audio::mixer().framesRendered() - before, std::llround(h.now() * 48000));
  h.SetStep(0.0137);
  h.Step(77);
  EXPECT_EQ(Audio::mixer().framesRendered() - before, std::llround(h.now() * 48000));
  EXPECT_TRUE(Audio::usingNullDevice());
}

// Without a usable sound device the game carries on silently on the null device, saying so once.
TEST(AudioStartup, WithoutASoundDeviceTheNullDeviceTakesOver) {
  engine::testing::Harness h{engine::testing::HarnessOptions{.step = 0.001}};
  const char* before = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Audio::Init(false);
  if (saved.empty()) unsetenv("SDL_AUDIODRIVER");
  else setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  EXPECT_TRUE(Audio::usingNullDevice());
  EXPECT_EQ(h.CountLog("No sound device could be opened"), 1);
  EXPECT_TRUE(h.LogContains(LogLevel::Info, "plays without sound"));
  auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
  src->SetClip(RampClip(48000));
  src->Play();
  h.RunFor(0.25);
  EXPECT_NEAR(src->time(), 0.25, 1e-9) << "time still follows the engine clock";
}
