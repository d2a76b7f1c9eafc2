#pragma once
// ImageHeader: an image's format and size read from the first bytes of its file, without
// decoding it. Lets a loader refuse a picture that claims to be too big before it asks for
// memory, and lets a scan check thousands of pictures quickly (a PNG's size is in its first 24
// bytes; a JPEG's in its frame header, after any metadata segments).
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace engine {

struct ImageHeader {
  enum class Format { Png, Jpeg };
  Format format = Format::Png;
  int width = 0;
  int height = 0;

  // The header at the start of `bytes`: nothing when they are neither a PNG nor a JPEG, or end
  // before the size.
  static std::optional<ImageHeader> Parse(std::span<const std::uint8_t> bytes);
  // Reads only as much of the file as the header needs. Throws std::runtime_error naming the
  // file when it cannot be read, is neither a PNG nor a JPEG, or ends before its size.
  static ImageHeader Read(const std::string& path);
};

}  // namespace engine
