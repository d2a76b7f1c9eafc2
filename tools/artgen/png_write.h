#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

// Encodes straight-alpha RGBA rows as a PNG file image (deterministic: no time or text chunks).
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height);

// Encodes an indexed image (palette with alpha) as a PNG file image.
struct IndexedImage;
std::vector<std::uint8_t> EncodeIndexedPng(const IndexedImage& img, int width, int height);

// Writes bytes to `path` through a temporary file and a rename, so a crash never leaves half a file.
void WriteFileAtomic(const std::string& path, const void* data, std::size_t size);

}  // namespace artgen
