/*
 * Turns RGBA pixels into the bytes of a PNG through SDL_image, entirely in memory, and cuts
 * rectangles out of a texture in tightly packed rows. A crop of width w can therefore go to the
 * encoder with a pitch of w * 4.
 */
#include "engine/render/png_encoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <stdexcept>

#include "engine/render/texture.h"

namespace engine {

std::vector<std::uint8_t> EncodePng(int w, int h, const std::uint8_t* rgba, int pitch) {
  if (w <= 0 || h <= 0) throw std::runtime_error("a picture of " + std::to_string(w) + " by " + std::to_string(h) + " pixels cannot be encoded");
  // RGBA32 is R, G, B, A bytes in memory (ABGR8888 words on little-endian machines): what PNG wants.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba), w, h, 32, pitch,
                                                      SDL_PIXELFORMAT_RGBA32);
  if (!s) throw std::runtime_error(std::string("could not encode the PNG: ") + SDL_GetError());
  // A memory stream cannot grow, so the buffer starts larger than the raw pixels for pictures that
  // hardly compress. For 100 by 100 with pitch 400 that is 40000 + 5000 + 800 + 65536 = 111336
  // bytes.
  std::vector<std::uint8_t> png(std::size_t(pitch) * std::size_t(h) + std::size_t(pitch) * std::size_t(h) / 8 +
                                std::size_t(h) * 8 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(png.data(), int(png.size()));
  // The 0 keeps the stream open after saving, because its position is read next as the length of
  // the file.
  const int rc = rw ? IMG_SavePNG_RW(s, rw, 0) : -1;
  const Sint64 size = rw ? SDL_RWtell(rw) : -1;
  if (rw) SDL_RWclose(rw);
  // The surface only borrowed the caller's pixels, so freeing it leaves them alone.
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) throw std::runtime_error(std::string("could not encode the PNG: ") + IMG_GetError());
  png.resize(std::size_t(size));
  return png;
}

std::vector<std::uint8_t> CropPixels(const Texture& texture, int x, int y, int width, int height) {
  if (width <= 0 || height <= 0) return {};
  std::vector<std::uint8_t> out(std::size_t(width) * std::size_t(height) * 4, 0);
  const auto& px = texture.pixels();
  for (int row = 0; row < height; ++row) {
    const int sy = y + row;
    if (sy < 0 || sy >= texture.height()) continue;
    for (int col = 0; col < width; ++col) {
      const int sx = x + col;
      // With x = -2, columns 0 and 1 are skipped and keep their zeros; column 2 reads texture
      // column 0.
      if (sx < 0 || sx >= texture.width()) continue;
      const std::size_t from = (std::size_t(sy) * std::size_t(texture.width()) + std::size_t(sx)) * 4;
      const std::size_t to = (std::size_t(row) * std::size_t(width) + std::size_t(col)) * 4;
      for (int k = 0; k < 4; ++k) out[to + std::size_t(k)] = px[from + std::size_t(k)];
    }
  }
  return out;
}

}  // namespace engine
