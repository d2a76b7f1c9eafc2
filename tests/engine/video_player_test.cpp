// The video player on clips made at test time with ffmpeg (VP8 in WebM, as cutscenes are):
// pictures follow the engine clock, the end event comes after the last picture, sound goes
// through the mixer, and broken files fail with the file and the reason in the log.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/testing/harness.h"
#include "engine/video/video_player.h"
#include "tests/engine/audio_test_support.h"

using namespace engine;
using namespace audio_test;

namespace {
// The clips are encoded once for the whole suite and shared through static members, while each
// test gets its own harness and player.
class VideoPlayback : public ::testing::Test {
 protected:
  static inline TempDir* dir = nullptr;
  static inline std::string silent, withSound;  // 10 pictures at 10 per second, 160x120

  static void SetUpTestSuite() {
    dir = new TempDir;
    silent = dir->File("count.webm");
    withSound = dir->File("sound.webm");
    const std::string pictures = "-f lavfi -i testsrc=size=160x120:rate=10:duration=1 ";
    // With -nostdin ffmpeg cannot wait for the terminal, and -y lets it overwrite without asking.
    // One second at 10 pictures per second gives the ten pictures, 0 to 9, that the tests count
    // on.
    ASSERT_TRUE(Shell("ffmpeg -nostdin -y -loglevel error " + pictures + "-c:v libvpx -b:v 300k " + silent));
    ASSERT_TRUE(Shell("ffmpeg -nostdin -y -loglevel error " + pictures +
                      "-f lavfi -i sine=frequency=440:duration=1 -c:v libvpx -b:v 300k -c:a libvorbis " + withSound));
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }

  // Steps of one millisecond make each picture's time, a multiple of 0.1 s, fall on a whole step,
  // which is what allows the 1e-6 tolerances below.
  engine::testing::Harness h{engine::testing::HarnessOptions{.step = 0.001}};

  VideoPlayer* Player(const std::string& file) {
    auto* go = GameObject::Create("cutscene");
    // The player shows its pictures through the sprite renderer on the same object.
    go->AddComponent<SpriteRenderer>();
    auto* p = go->AddComponent<VideoPlayer>();
    p->SetClip(VideoClip::FromFile(file));
    return p;
  }
};
}  // namespace

TEST_F(VideoPlayback, PlaysEveryPictureOnTimeAndSignalsTheEnd) {
  auto* player = Player(silent);
  std::vector<double> ends;
  player->loopPointReached.Add([&](VideoPlayer&) { ends.push_back(h.now()); });
  player->SetFrame(0);
  player->SetLooping(false);
  player->Play();
  EXPECT_TRUE(player->isPlaying());
  std::map<std::int64_t, double> firstShown;  // picture -> engine time it appeared
  std::map<std::int64_t, std::vector<std::uint8_t>> pixels;
  std::uint64_t versions = 0, lastVersion = 0;
  ASSERT_TRUE(h.RunUntil(
      [&] {
        // The frame is -1 until the first picture is up. Only the first sighting of each index is
        // kept, so the time stored is when the picture appeared.
        if (player->frame() >= 0 && !firstShown.count(player->frame())) {
          firstShown[player->frame()] = h.now();
          pixels[player->frame()] = player->texture()->pixels();
        }
        // The version changes when the texture's contents do, so counting changes shows whether a
        // picture is uploaded again while it is merely held.
        if (player->texture() && player->texture()->version() != lastVersion) {
          lastVersion = player->texture()->version();
          ++versions;
        }
        return !ends.empty();
      },
      5000));
  EXPECT_EQ(player->frameCount(), 10);
  EXPECT_DOUBLE_EQ(player->frameRate(), 10.0);
  ASSERT_EQ(firstShown.size(), 10u) << "every picture shown";
  // Times are measured from the first picture, not from Play(), so any delay before it appears
  // does not count.
  const double start = firstShown[0];
  for (auto& [index, at] : firstShown) EXPECT_NEAR(at - start, index * 0.1, 1e-6) << "picture " << index;
  ASSERT_EQ(ends.size(), 1u);
  // Picture 9 appears at 0.9 s and stays for its own 0.1 s, so the end comes at 1.0 s.
  EXPECT_NEAR(ends[0] - start, 1.0, 1e-6) << "the end comes when the last picture's time is up";
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 9);
  EXPECT_EQ(versions, 10u) << "one texture upload per picture";
  EXPECT_NE(pixels[0], pixels[5]) << "the pictures differ";

  // Shown by the sprite renderer of its object, at the clip's size.
  auto* sr = player->gameObject().GetComponent<SpriteRenderer>();
  ASSERT_TRUE(sr->sprite);
  EXPECT_EQ(sr->sprite->texture(), player->texture());
  EXPECT_EQ(player->texture()->width(), 160);
  EXPECT_EQ(player->texture()->height(), 120);

  // Playing again starts from the first picture.
  h.RunFor(0.2);
  player->Play();
  // 0.05 s is half of one picture's time, so picture 0 must still be showing.
  h.RunFor(0.05);
  EXPECT_EQ(player->frame(), 0);
  EXPECT_EQ(player->texture()->pixels(), pixels[0]);
}

TEST_F(VideoPlayback, LoopingSignalsEachRoundAndKeepsTime) {
  auto* player = Player(silent);
  int rounds = 0;
  player->loopPointReached.Add([&](VideoPlayer&) { ++rounds; });
  player->SetLooping(true);
  player->Play();
  ASSERT_TRUE(h.RunUntil([&] { return player->frame() == 0; }, 5000));
  // The rounds end at 1.0 and 2.0 s, which leaves 0.55 s of the third: picture 5. The odd 0.05 s
  // keeps the check away from a picture change. Time lost at a loop point would show up as an
  // earlier picture.
  h.RunFor(2.55);
  EXPECT_EQ(rounds, 2);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(player->frame(), 5);
}

TEST_F(VideoPlayback, PauseHoldsThePictureAndStopRewinds) {
  auto* player = Player(silent);
  double ended = -1;
  player->loopPointReached.Add([&](VideoPlayer&) { ended = h.now(); });
  player->Play();
  ASSERT_TRUE(h.RunUntil([&] { return player->frame() == 0; }, 5000));
  const double start = h.now();
  // 0.35 s is halfway through picture 3, so the pause also has to keep the 0.05 s that remain of
  // it. The end then comes at 1.0 s of clip plus 0.5 s of pause.
  h.RunFor(0.35);
  player->Pause();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->frame(), 3);
  h.RunFor(0.5);
  EXPECT_EQ(player->frame(), 3);
  player->Play();
  ASSERT_TRUE(h.RunUntil([&] { return ended >= 0; }, 5000));
  EXPECT_NEAR(ended - start, 1.5, 1e-6) << "the pause adds to the time";

  player->Play();
  h.RunFor(0.45);
  // Stop drops the picture and the position, unlike Pause and the natural end, which both keep the
  // last frame number.
  player->Stop();
  EXPECT_EQ(player->frame(), -1);
  EXPECT_FALSE(player->isPlaying());
  player->Play();
  h.Step();
  EXPECT_EQ(player->frame(), 0) << "after Stop, play starts from the first picture";
}

TEST_F(VideoPlayback, SettingTheFrameSeeks) {
  auto* player = Player(silent);
  double ended = -1;
  player->loopPointReached.Add([&](VideoPlayer&) { ended = h.now(); });
  // Seeking before Play makes picture 6 the first one shown. Four pictures of 0.1 s are left,
  // hence the 0.4 s.
  player->SetFrame(6);
  player->Play();
  ASSERT_TRUE(h.RunUntil([&] { return player->frame() >= 0; }, 5000));
  EXPECT_EQ(player->frame(), 6);
  const double start = h.now();
  ASSERT_TRUE(h.RunUntil([&] { return ended >= 0; }, 5000));
  EXPECT_NEAR(ended - start, 0.4, 1e-6) << "pictures 6 to 9 remain";
  player->SetFrame(0);  // rewind after the end
  player->Play();
  h.Step();
  EXPECT_EQ(player->frame(), 0);
}

TEST_F(VideoPlayback, TheSoundTrackPlaysThroughTheMixer) {
  Audio::EnsureStarted();
  std::vector<float> out;
  // The tap writes into `out`. The guard is declared after it and so is destroyed first, removing
  // the tap even when an ASSERT returns early.
  struct TapGuard {
    ~TapGuard() { Audio::mixer().SetTap(nullptr); }
  } guard;
  // n counts stereo frames, so the block holds 2 * n interleaved floats.
  Audio::mixer().SetTap([&](const float* s, int n, std::int64_t) { out.insert(out.end(), s, s + 2 * n); });
  auto* player = Player(withSound);
  bool ended = false;
  player->loopPointReached.Add([&](VideoPlayer&) { ended = true; });
  player->Play();
  ASSERT_TRUE(h.RunUntil([&] { return player->frame() == 0; }, 5000));
  const std::size_t from = out.size();
  h.RunFor(0.5);
  std::vector<float> left;
  // Every second sample from an even position is the left channel. The measurements below skip its
  // first 2400 samples, so the onset of the sound does not disturb them.
  for (std::size_t i = from; i + 1 < out.size(); i += 2) left.push_back(out[i]);
  EXPECT_NEAR(FrequencyOf(left, 2400, left.size()), 440.0, 1.0);
  EXPECT_GT(Rms(left, 2400, left.size()), 0.05);
  ASSERT_TRUE(h.RunUntil([&] { return ended; }, 5000));
  // Leaves the mixer time to play out what it already holds before silence is expected.
  h.RunFor(0.05);
  const std::size_t quiet = out.size();
  h.RunFor(0.05);
  EXPECT_EQ(Rms(std::vector<float>(out.begin() + std::ptrdiff_t(quiet), out.end()), 0, out.size()), 0.0)
      << "silent once the clip has ended";
}

TEST_F(VideoPlayback, BrokenFilesAreLoggedWithTheFileAndNothingCrashes) {
  const std::string garbage = dir->File("garbage.webm"), cut = dir->File("cut.webm");
  std::vector<std::uint8_t> noise(50000);
  // Scrambled from the index, so the bytes look random but are the same on every run.
  for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = std::uint8_t(i * 2654435761u >> 13);
  WriteBytes(garbage, noise);
  auto bytes = ReadBytes(silent);
  // Half of the bytes keeps the beginning of the file, so it still opens, but the later pictures
  // are gone.
  bytes.resize(bytes.size() / 2);
  WriteBytes(cut, bytes);

  struct Bad {
    std::string file;
    const char* reason;
  };
  for (const Bad& b : {Bad{dir->File("missing.webm"), "does not exist"}, Bad{garbage, "cannot be read as a video"}}) {
    SCOPED_TRACE(b.file);
    auto* player = Player(b.file);
    int errors = 0, ends = 0;
    // Player() has already set the clip by now, so the single error counted below is one raised
    // after the handlers were attached. A failed clip must not signal an end as well, or it would
    // pass for one that played through.
    player->errorReceived.Add([&](VideoPlayer&) { ++errors; });
    player->loopPointReached.Add([&](VideoPlayer&) { ++ends; });
    player->Play();
    h.RunFor(0.2);
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_FALSE(player->isPrepared());
    EXPECT_EQ(player->frame(), -1);
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"" + b.file + "\": ")) << "names the file";
    EXPECT_TRUE(h.LogContains(LogLevel::Error, b.reason));
  }

  // A file cut in half plays what it has and ends.
  auto* player = Player(cut);
  bool ended = false;
  player->loopPointReached.Add([&](VideoPlayer&) { ended = true; });
  player->Play();
  ASSERT_TRUE(h.RunUntil([&] { return ended; }, 5000));
  // How many pictures survive depends on where the cut falls in the encoded data, so the test asks
  // only for at least one and for fewer than all ten.
  EXPECT_GE(player->frame(), 0);
  EXPECT_LT(player->frame(), 9);
}
