#pragma once
// What a decoder hands back: the sound, or why there is none.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/pcm_data.h"

namespace engine {

struct DecodeResult {
  std::shared_ptr<PcmData> pcm;  // null on failure
  std::string error;             // the reason, for a log line that also names the file
  bool ok() const { return pcm != nullptr; }
};

// Decoders for the formats the game reads. They take the whole file in memory, never read past
// it, and may run on any thread (they neither log nor touch the engine). `cancel` ends a decode
// early; a sound longer than `maxFrames` at the device rate is refused.
DecodeResult DecodeOggVorbis(const std::uint8_t* data, std::size_t size, const std::atomic<bool>* cancel = nullptr,
                             std::int64_t maxFrames = kMaxAudioFrames);
DecodeResult DecodeMpegAudio(const std::uint8_t* data, std::size_t size, const std::atomic<bool>* cancel = nullptr,
                             std::int64_t maxFrames = kMaxAudioFrames);

}  // namespace engine
