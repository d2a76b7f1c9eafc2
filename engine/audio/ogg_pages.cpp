/*
 * Walks an Ogg file page by page and reports the first fault as text, or an empty string when
 * there is none. Each page's length is worked out from its own header, its checksum is compared
 * with the stored one, and the walk then steps on by that length to where the next page must
 * begin. The checksum uses a lookup table built on first use and shared by later calls.
 */
#include "engine/audio/ogg_pages.h"

#include <array>
#include <cstring>

namespace engine {
namespace {
// The Ogg checksum: CRC-32 with polynomial 0x04c11db7, no reflection, initial value 0.
const std::array<std::uint32_t, 256>& CrcTable() {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      // Runs one byte through eight shifts ahead of time. For i = 1 seven shifts carry the bit to
      // the top and the eighth drops it and applies the polynomial, so t[1] is 0x04c11db7.
      for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : (r << 1);
      t[i] = r;
    }
    return t;
  }();
  return table;
}

std::uint32_t PageCrc(const std::uint8_t* page, std::size_t size) {
  const auto& t = CrcTable();
  std::uint32_t crc = 0;
  for (std::size_t i = 0; i < size; ++i) {
    // The checksum field itself (bytes 22 to 25) counts as zero.
    const std::uint8_t b = (i >= 22 && i < 26) ? 0 : page[i];
    crc = (crc << 8) ^ t[((crc >> 24) ^ b) & 0xff];
  }
  return crc;
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

bool IsCapture(const std::uint8_t* p, std::size_t left) { return left >= 4 && std::memcmp(p, "OggS", 4) == 0; }
}  // namespace

std::string CheckOggPages(const std::uint8_t* data, std::size_t size) {
  if (!IsCapture(data, size)) return "it is not an Ogg file";
  std::size_t at = 0;
  bool lastEndsStream = false;
  int pages = 0;
  while (at < size) {
    const std::size_t left = size - at;
    const std::uint8_t* p = data + at;
    if (!IsCapture(p, left)) {
      // Bytes after a finished stream (a stray tag) are harmless; anywhere else they are damage.
      if (lastEndsStream) break;
      if (left < 4 && std::memcmp(p, "OggS", left) == 0) return "the file is cut short (it ends inside an Ogg page header)";
      return "damaged data at byte " + std::to_string(at);
    }
    if (left < 27) return "the file is cut short (it ends inside an Ogg page header)";
    if (p[4] != 0) return "unknown Ogg page version at byte " + std::to_string(at);
    const std::size_t segments = p[26];
    if (left < 27 + segments) return "the file is cut short (it ends inside an Ogg page header)";
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i) body += p[27 + i];
    // The segment table's bytes add up to the body length: two segments of 255 and 10 give 27 + 2
    // + 265 = 294 bytes.
    const std::size_t pageSize = 27 + segments + body;
    // Must precede the checksum, which reads the whole page.
    if (left < pageSize) return "the file is cut short (it ends inside an Ogg page)";
    if (PageCrc(p, pageSize) != ReadLe32(p + 22)) return "damaged Ogg page at byte " + std::to_string(at);
    // Overwritten by each page, so in a chained file the last page decides.
    lastEndsStream = (p[5] & 0x04) != 0;
    ++pages;
    at += pageSize;
  }
  if (!lastEndsStream) return "the file is cut short (its last Ogg page does not end the stream)";
  return pages > 0 ? "" : "it is not an Ogg file";
}

}  // namespace engine
