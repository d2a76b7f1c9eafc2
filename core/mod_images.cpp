/*
 * Loads pictures in three layers, each built on the one before: the header check, the decoded
 * texture, and a sprite over the whole texture. A failure at any layer is thrown, so a caller
 * never gets a null texture from here.
 */
#include "core/mod_images.h"

#include <stdexcept>

#include "engine/io/files.h"

namespace Gloamreel {

engine::ImageHeader ModImages::Check(const std::string& path) {
  if (!engine::Files::IsFile(path)) throw std::runtime_error("\"" + path + "\" is missing");
  const engine::ImageHeader h = engine::ImageHeader::Read(path);
  if (h.width <= 0 || h.height <= 0)
    throw std::runtime_error("\"" + path + "\" is an empty picture (" + std::to_string(h.width) + " by " +
                             std::to_string(h.height) + ")");
  // A side of exactly 8192 passes. Testing before decoding bounds the memory: at four bytes a
  // pixel, the largest picture takes 256 MiB.
  if (h.width > kMaxSide || h.height > kMaxSide)
    throw std::runtime_error("\"" + path + "\" is " + std::to_string(h.width) + " by " + std::to_string(h.height) +
                             " pixels; pictures from mods may be at most " + std::to_string(kMaxSide) + " a side");
  return h;
}

std::shared_ptr<engine::Texture> ModImages::LoadTexture(const std::string& path) {
  const engine::ImageHeader h = Check(path);
  // Decoding reports failure by a null pointer, which is turned into an exception here to match
  // Check.
  auto texture = engine::Texture::LoadFromFile(path);  // logs why it failed
  if (!texture) throw std::runtime_error("\"" + path + "\" could not be decoded");
  // The decoder reads the same header; a file that decodes to another size is not what it says.
  if (texture->width() != h.width || texture->height() != h.height)
    throw std::runtime_error("\"" + path + "\" decoded to another size than its header gives");
  return texture;
}

std::shared_ptr<engine::Sprite> ModImages::LoadWholeSprite(const std::string& path) {
  // At this scale a picture of 250 by 100 pixels covers 2.5 by 1 units.
  return engine::Sprite::FromTexture(LoadTexture(path), {0.f, 0.f}, 100.f);
}

}  // namespace Gloamreel
