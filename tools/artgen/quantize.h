#pragma once
// Colour reduction for the sheets: flat art with antialiased edges fits in a 256-entry palette
// with alpha almost without visible change, and an indexed PNG is a third of the size.
#include <cstdint>
#include <vector>

namespace artgen {

struct IndexedImage {
  std::vector<std::uint8_t> palette;  // RGBA, 4 bytes per entry, entries with alpha < 255 first
  int translucent = 0;                // entries with alpha < 255 (the tRNS length)
  std::vector<std::uint8_t> pixels;   // one palette index per pixel
};

// Reduces straight-alpha RGBA pixels to at most 256 colours: exact when the image has that few,
// otherwise median cut in premultiplied colour space refined by a few k-means rounds.
// Deterministic: the same pixels always give the same palette and indexes.
IndexedImage Quantize(const std::uint8_t* rgba, std::size_t pixelCount);

}  // namespace artgen
