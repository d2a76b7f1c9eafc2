#pragma once
// Decoded sound as the mixer plays it: 16-bit stereo frames at the device rate. Immutable once
// made, so the device thread can read it while the game thread holds it too.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Every clip is decoded to this rate and the device runs at it.
constexpr int kAudioRate = 48000;
constexpr int kAudioChannels = 2;
// Frames the device asks for at a time (at most): about 10.7 ms.
constexpr int kAudioBlockFrames = 512;
// Longest sound we decode. Far beyond any song; keeps a hostile or broken file from eating memory.
constexpr std::int64_t kMaxAudioFrames = std::int64_t(kAudioRate) * 60 * 30;

struct PcmData {
  std::vector<std::int16_t> samples;  // interleaved left, right
  std::int64_t frames() const { return std::int64_t(samples.size() / 2); }
};

using PcmPtr = std::shared_ptr<const PcmData>;

}  // namespace engine
