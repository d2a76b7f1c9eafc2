// Screenshots: the frame just drawn, read back before it is shown, written as a PNG.
#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/io/files.h"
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
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) {
    error = SDL_GetError();
    return false;
  }
  // Encode into memory, then write the file atomically: a screenshot is whole or absent.
  std::vector<std::uint8_t> png(pixels.size() + pixels.size() / 8 + std::size_t(h) * 8 + 65536);
  SDL_RWops* rw = SDL_RWFromMem(png.data(), int(png.size()));
  const int rc = rw ? IMG_SavePNG_RW(s, rw, 0) : -1;
  const Sint64 size = rw ? SDL_RWtell(rw) : -1;
  if (rw) SDL_RWclose(rw);
  SDL_FreeSurface(s);
  if (rc != 0 || size <= 0) {
    error = std::string("could not encode the PNG: ") + IMG_GetError();
    return false;
  }
  png.resize(std::size_t(size));
  try {
    Files::WriteAtomic(path, png);
  } catch (const std::exception& e) {
    error = e.what();
    return false;
  }
  return true;
}

}  // namespace engine::render_internal
