// Images from outside (mod icons and sprite sheets, portraits, the editors' file picker) through
// the texture loader with its size limit. Any bytes must give a texture or a logged reason,
// never a crash, a read outside the input or memory beyond what the side limit allows.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/render/texture.h"

#include "quiet_log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::QuietLog();
  const auto texture = engine::Texture::LoadFromMemory(data, size, "fuzz");
  if (!texture) return 0;
  if (texture->width() <= 0 || texture->height() <= 0 || texture->width() > engine::Texture::kMaxSide ||
      texture->height() > engine::Texture::kMaxSide)
    std::abort();
  if (texture->pixels().size() != std::size_t(texture->width()) * std::size_t(texture->height()) * 4) std::abort();
  return 0;
}
