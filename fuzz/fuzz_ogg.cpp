// OGG Vorbis from outside (mod songs, dialogue themes) through the decoder. Any input must give
// a sound or a reason, never a crash, a read outside the input or unbounded memory; a sound it
// gives is whole stereo frames.
//
// Each input runs twice: as it is (the page checks see it), and with every page checksum made
// right, so that mutations also reach the Vorbis decoding behind the checks.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/audio/decode_result.h"

// libvorbisfile itself loses 8 bytes when ov_open_callbacks gives up on some damaged streams
// (inside the library, after it has cleaned up what it shows us); that is not ours to fix.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbisfile.so\n"; }

namespace {
std::uint32_t Crc(const std::uint8_t* p, std::size_t n) {
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < n; ++i) {
    crc ^= std::uint32_t(i >= 22 && i < 26 ? 0 : p[i]) << 24;
    for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : (crc << 1);
  }
  return crc;
}

// Rewrites the checksum of every whole page found at the expected places.
void RepairChecksums(std::vector<std::uint8_t>& b) {
  std::size_t at = 0;
  while (at + 27 <= b.size() && std::memcmp(&b[at], "OggS", 4) == 0) {
    const std::size_t segs = b[at + 26];
    if (at + 27 + segs > b.size()) return;
    std::size_t body = 0;
    for (std::size_t i = 0; i < segs; ++i) body += b[at + 27 + i];
    const std::size_t size = 27 + segs + body;
    if (at + size > b.size()) return;
    const std::uint32_t c = Crc(&b[at], size);
    for (int i = 0; i < 4; ++i) b[at + 22 + std::size_t(i)] = std::uint8_t(c >> (8 * i));
    at += size;
  }
}

void Check(const std::uint8_t* data, std::size_t size) {
  // A minute is plenty for inputs of this size and keeps each run fast.
  engine::DecodeResult r = engine::DecodeOggVorbis(data, size, nullptr, std::int64_t(engine::kAudioRate) * 60);
  if (r.ok() == !r.error.empty()) std::abort();  // exactly one of sound and reason
  if (r.ok() && r.pcm->samples.size() % 2 != 0) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Check(data, size);
  std::vector<std::uint8_t> repaired(data, data + size);
  RepairChecksums(repaired);
  Check(repaired.data(), repaired.size());
  return 0;
}
