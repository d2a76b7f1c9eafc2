// OGG Vorbis and MP3 decoding: files made at test time with sox, oggenc and ffmpeg decode to
// the right length, pitch, level and position; cut, damaged and foreign files fail cleanly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/testing/harness.h"
#include "tests/engine/audio_test_support.h"

using namespace engine;
using namespace audio_test;

namespace {
struct Case {
  const char* label;
  const char* format;  // "ogg" or "mp3"
  int rate;
  int channels;
  double seconds;
};

// Encodes a sine (440 Hz left, 660 Hz right when stereo, amplitude 0.5) into `out`.
bool Encode(const Case& c, const TempDir& dir, const std::string& out) {
  const std::string wav = dir.File(std::string(c.label) + ".wav");
  if (!MakeSineWav(wav, c.seconds, c.rate, 440, 660, 0.5, c.channels)) return false;
  if (std::string(c.format) == "ogg") return Shell("oggenc -Q -q 4 -o " + out + " " + wav);
  return Shell("ffmpeg -nostdin -y -loglevel error -i " + wav + " -c:a libmp3lame -b:a 192k " + out);
}

std::shared_ptr<AudioClip> Decode(const std::string& format, const std::vector<std::uint8_t>& bytes,
                                  const std::string& name) {
  return format == "ogg" ? AudioClip::DecodeOgg(bytes, name) : AudioClip::DecodeMp3(bytes, name);
}
}  // namespace

class DecoderCases : public ::testing::TestWithParam<Case> {};

TEST_P(DecoderCases, DecodesToTheRightLengthPitchLevelAndPlace) {
  const Case c = GetParam();
  TempDir dir;
  const std::string file = dir.File(std::string(c.label) + "." + c.format);
  ASSERT_TRUE(Encode(c, dir, file)) << "could not make " << file;
  engine::testing::Harness h;
  auto clip = Decode(c.format, ReadBytes(file), file);
  ASSERT_TRUE(clip->isLoaded()) << clip->error();
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  EXPECT_EQ(clip->frequency(), 48000);
  EXPECT_EQ(clip->channels(), 2);
  // Exact length at the device rate: the encoders' delay and padding are gone.
  EXPECT_NEAR(double(clip->samples()), c.seconds * 48000, 1.0) << "frames";
  EXPECT_NEAR(clip->length(), c.seconds, 1.0 / 48000);

  const auto left = Channel(*clip, 0), right = Channel(*clip, 1);
  const std::size_t from = 2400, to = std::size_t(clip->samples()) - 2400;  // skip the codec's edges
  EXPECT_NEAR(FrequencyOf(left, from, to), 440.0, 0.5);
  EXPECT_NEAR(FrequencyOf(right, from, to), c.channels == 2 ? 660.0 : 440.0, 0.5);
  EXPECT_NEAR(Rms(left, from, to) * std::sqrt(2.0), 0.5, 0.02);
  EXPECT_NEAR(Rms(right, from, to) * std::sqrt(2.0), 0.5, 0.02);
  // In place: sample for sample on the ideal sine (a shift of even a few frames fails this).
  EXPECT_LT(ErrorAgainstSine(left, 440, 0.5, from, to), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Files, DecoderCases,
                         ::testing::Values(Case{"ogg_44k_mono", "ogg", 44100, 1, 1.0},
                                           Case{"ogg_48k_stereo", "ogg", 48000, 2, 1.0},
                                           Case{"ogg_22k_stereo", "ogg", 22050, 2, 0.5},
                                           Case{"mp3_44k_stereo", "mp3", 44100, 2, 1.0},
                                           Case{"mp3_48k_mono", "mp3", 48000, 1, 0.5},
                                           Case{"mp3_32k_stereo", "mp3", 32000, 2, 1.0}),
                         [](const auto& info) { return std::string(info.param.label); });

// Damaged input of every kind: the clip is not loaded, says why, and the log names the file.
TEST(AudioDecoder, BadFilesFailWithTheFileAndTheReason) {
  TempDir dir;
  const std::string ogg = dir.File("good.ogg"), mp3 = dir.File("good.mp3"), wav = dir.File("tone.wav");
  ASSERT_TRUE(Encode(Case{"tone", "ogg", 44100, 2, 1.0}, dir, ogg));
  ASSERT_TRUE(Encode(Case{"tone", "mp3", 44100, 2, 1.0}, dir, mp3));
  const std::string plain = dir.File("plain.mp3");  // no Xing/Info header that states the length
  ASSERT_TRUE(Shell("ffmpeg -nostdin -y -loglevel error -i " + wav + " -c:a libmp3lame -b:a 128k -write_xing 0 " + plain));
  const auto oggBytes = ReadBytes(ogg), mp3Bytes = ReadBytes(mp3), plainBytes = ReadBytes(plain);
  auto head = [](const std::vector<std::uint8_t>& b, std::size_t n) {
    return std::vector<std::uint8_t>(b.begin(), b.begin() + std::ptrdiff_t(std::min(n, b.size())));
  };
  auto flipped = oggBytes;
  flipped[flipped.size() / 2] ^= 0x5a;
  std::vector<std::uint8_t> garbage(20000);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = std::uint8_t((i * 7919 + 13) ^ (i >> 3));

  struct Bad {
    const char* name;
    const char* format;
    std::vector<std::uint8_t> bytes;
    const char* reason;
  };
  const std::vector<Bad> cases = {
      {"cut.ogg", "ogg", head(oggBytes, oggBytes.size() / 2), "cut short"},
      {"headers-only.ogg", "ogg", head(oggBytes, 60), "cut short"},
      {"damaged.ogg", "ogg", flipped, "damaged"},
      {"garbage.ogg", "ogg", garbage, "not an Ogg file"},
      {"empty.ogg", "ogg", {}, "empty"},
      {"really-mp3.ogg", "ogg", mp3Bytes, "not an Ogg file"},
      {"cut.mp3", "mp3", head(mp3Bytes, mp3Bytes.size() / 2), "cut short"},
      {"cut-plain.mp3", "mp3", head(plainBytes, plainBytes.size() / 2 + 7), "cut short"},
      {"garbage.mp3", "mp3", garbage, "no MPEG audio"},
      {"really-ogg.mp3", "mp3", oggBytes, "no MPEG audio"},
      {"empty.mp3", "mp3", {}, "empty"},
  };
  for (const Bad& b : cases) {
    SCOPED_TRACE(b.name);
    engine::testing::Harness h;
    const std::string name = dir.File(b.name);
    auto clip = Decode(b.format, b.bytes, name);
    EXPECT_FALSE(clip->isLoaded());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(clip->length(), 0.0);
    EXPECT_NE(clip->error().find(b.reason), std::string::npos) << clip->error();
    EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"" + name + "\"")) << "the log names the file";
    EXPECT_TRUE(h.LogContains(LogLevel::Error, b.reason));
  }
  // The untouched files still decode, so the failures above are the damage's doing.
  engine::testing::Harness h;
  EXPECT_TRUE(AudioClip::DecodeOgg(oggBytes, ogg)->isLoaded());
  EXPECT_TRUE(AudioClip::DecodeMp3(mp3Bytes, mp3)->isLoaded());
  EXPECT_TRUE(AudioClip::DecodeMp3(plainBytes, plain)->isLoaded());
}

// Sounds made in code are resampled like decoded ones.
TEST(AudioDecoder, ClipsMadeInCodeAreResampledToTheDeviceRate) {
  engine::testing::Harness h;
  std::vector<float> mono(22050);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = 0.25f * float(std::sin(2 * M_PI * 1000 * double(i) / 22050));
  auto clip = AudioClip::Create("beep", mono.data(), std::int64_t(mono.size()), 1, 22050);
  ASSERT_TRUE(clip->isLoaded());
  EXPECT_NEAR(double(clip->samples()), 48000, 1);
  const auto left = Channel(*clip, 0);
  EXPECT_NEAR(FrequencyOf(left, 2400, 45600), 1000, 0.5);
  EXPECT_LT(ErrorAgainstSine(left, 1000, 0.25, 2400, 45600), 0.01);

  auto bad = AudioClip::Create("six", mono.data(), 10, 6, 22050);
  EXPECT_FALSE(bad->isLoaded());
  EXPECT_TRUE(h.LogContains(LogLevel::Error, "\"six\""));
}
