#pragma once
// Pieces of the SDL drawing backend shared by the renderer's files (not for game code).
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class Texture;
class SpriteRenderer;

namespace render_internal {

// The SDL copy of a texture for this renderer, uploaded on first use and again whenever the
// texture's version changes. On the software renderer `mirrored` gives a left-right mirrored
// copy (made on first need), which draws flipped sprites with a plain copy instead of the much
// slower flipping copy; on the GPU it gives the plain texture, which the caller draws flipped
// (MirrorsByCopy() says which). nullptr when the upload failed (logged once per texture
// version).
SDL_Texture* Upload(SDL_Renderer* renderer, const Texture& texture, bool mirrored);
bool MirrorsByCopy();
// Images decoded from files copied into the renderer (first uploads and re-uploads) since the
// process started.
std::uint64_t UploadCount();
// A new renderer was made or the old one destroyed: every cached upload is stale.
void NewGeneration(bool softwareRenderer);

inline std::uint8_t ToByte(float c) {
  if (!(c > 0)) return 0;
  if (c >= 1) return 255;
  return std::uint8_t(c * 255.f + 0.5f);
}
void SetTint(SDL_Texture* texture, Color color);

// The world pass: every camera draws the sprite renderers (already sorted) it sees.
struct WorldStats {
  int drawn = 0;
  int culled = 0;
};
WorldStats DrawWorld(SDL_Renderer* renderer, int width, int height, const std::vector<SpriteRenderer*>& sorted);

// Reads what has been drawn (before it is shown) and writes it as a PNG; false and `error` on failure.
bool WriteScreenshot(SDL_Renderer* renderer, int width, int height, const std::string& path, std::string& error);

}  // namespace render_internal
}  // namespace engine
