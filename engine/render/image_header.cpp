#include "engine/render/image_header.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

std::uint32_t Big32(const std::uint8_t* p) {
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
int Big16(const std::uint8_t* p) { return (int(p[0]) << 8) | p[1]; }

// A PNG's size: the signature, then the IHDR chunk (length, "IHDR", width, height).
std::optional<ImageHeader> Png(std::span<const std::uint8_t> b) {
  if (b.size() < 24 || std::memcmp(b.data(), kPngSignature, 8) != 0) return std::nullopt;
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
  const std::uint32_t w = Big32(b.data() + 16), h = Big32(b.data() + 20);
  // The format allows up to 2^31 - 1 a side.
  if (w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) return std::nullopt;
  return ImageHeader{ImageHeader::Format::Png, int(w), int(h)};
}

bool IsJpeg(std::span<const std::uint8_t> b) { return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF; }

// The start-of-frame markers that carry the size (every SOFn but DHT C4, JPG C8 and DAC CC).
bool IsFrameMarker(std::uint8_t m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Walks a JPEG's segments to its frame header. `more` asks for bytes up to an offset (false
// when the file ends before it).
template <class More>
std::optional<ImageHeader> Jpeg(const std::vector<std::uint8_t>& b, More more) {
  std::size_t at = 2;  // after SOI
  for (;;) {
    if (!more(at + 4)) return std::nullopt;
    if (b[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = b[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // Markers without a length: TEM and RST0..7 (and SOI again).
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {
      at += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return std::nullopt;  // end, or the scan before any frame
    const int length = Big16(&b[at + 2]);
    if (length < 2) return std::nullopt;
    if (IsFrameMarker(marker)) {
      if (length < 7 || !more(at + 9)) return std::nullopt;
      const int h = Big16(&b[at + 5]), w = Big16(&b[at + 7]);
      return ImageHeader{ImageHeader::Format::Jpeg, w, h};
    }
    at += 2 + std::size_t(length);
  }
}

}  // namespace

std::optional<ImageHeader> ImageHeader::Parse(std::span<const std::uint8_t> bytes) {
  if (auto png = Png(bytes)) return png;
  if (!IsJpeg(bytes)) return std::nullopt;
  std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
  return Jpeg(copy, [&](std::size_t end) { return end <= copy.size(); });
}

ImageHeader ImageHeader::Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("\"" + path + "\" cannot be opened: " + std::strerror(errno));
  std::vector<std::uint8_t> b;
  // Reads in steps, so a header after large metadata costs only what lies before it.
  auto more = [&](std::size_t end) {
    while (b.size() < end && in) {
      const std::size_t want = std::max<std::size_t>(end - b.size(), 4096);
      const std::size_t old = b.size();
      b.resize(old + want);
      in.read(reinterpret_cast<char*>(b.data() + old), std::streamsize(want));
      b.resize(old + std::size_t(in.gcount()));
    }
    return b.size() >= end;
  };
  more(24);
  if (auto png = Png(b)) return *png;
  if (IsJpeg(b))
    if (auto jpeg = Jpeg(b, more)) return *jpeg;
  throw std::runtime_error("\"" + path + "\" is not a PNG or JPEG image");
}

}  // namespace engine
