// Screenshots: the frame just drawn, read back before it is shown, written as a PNG.
#include <SDL.h>

#include <vector>

#include "engine/io/files.h"
#include "engine/render/png_encoder.h"
#include "engine/render/render_internal.h"

namespace engine::render_internal {

bool WriteScreenshot(SDL_Renderer* r, int w, int h, const std::string& path, std::string& error) {
  if (w <= 0 || h <= 0) {
    error = "nothing has been drawn";
    return false;
  }
  // RGBA32 is R, G, B, A bytes in memory (ABGR8888 words on little-endian machines): what PNG wants.
  std::vector<std::uint8_t> pixels(std::size_t(w) * std::size_t(h) * 4);
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(), w * 4) != 0) {
    error = std::string("could not read the picture back: ") + SDL_GetError();
    return false;
  }
  // Encode into memory, then write the file atomically: a screenshot is whole or absent.
  std::vector<std::uint8_t> png;
  try {
    png = EncodePng(w, h, pixels.data(), w * 4);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  try {
    Files::WriteAtomic(path, png);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace engine::render_internal
