#pragma once
// PNG encoding of RGBA pixels (rows top down), for screenshots and the editors' pictures.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"

namespace engine {

class Texture;

// The PNG file's bytes of a width x height picture whose rows are `pitch` bytes apart. Throws
// std::runtime_error with the reason when it cannot be encoded.
std::vector<std::uint8_t> EncodePng(int width, int height, const std::uint8_t* rgba, int pitch);

// The pixels of a rectangle of a texture, given as sprite sheets give frames (top-left corner,
// y growing down), rows top down; parts outside the texture are transparent.
std::vector<std::uint8_t> CropPixels(const Texture& texture, int x, int y, int width, int height);

}  // namespace engine
