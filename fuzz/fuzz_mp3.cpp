// MP3 from outside (the lane-array player's songs) through the decoder. Any input must give a
// sound or a reason, never a crash, a read outside the input or unbounded memory; a sound it
// gives is whole stereo frames.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/audio/decode_result.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::DecodeResult r = engine::DecodeMpegAudio(data, size, nullptr, std::int64_t(engine::kAudioRate) * 60);
  if (r.ok() == !r.error.empty()) std::abort();
  if (r.ok() && r.pcm->samples.size() % 2 != 0) std::abort();
  return 0;
}
