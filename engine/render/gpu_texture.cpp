// Uploads of textures into the SDL renderer, cached in Texture::backendCache.
#include <SDL.h>

#include <vector>

#include "engine/platform/log.h"
#include "engine/render/render_internal.h"
#include "engine/render/texture.h"

namespace engine::render_internal {
namespace {
std::uint64_t g_generation = 1;
bool g_software = true;
std::uint64_t g_uploads = 0;

struct GpuTexture {
  SDL_Texture* normal = nullptr;
  SDL_Texture* mirrored = nullptr;
  std::uint64_t generation = 0;
  std::uint64_t mirroredVersion = 0;
  std::uint64_t failedVersion = 0;
  ~GpuTexture() {
    // Textures of a destroyed renderer went with it.
    if (generation != g_generation) return;
    if (normal) SDL_DestroyTexture(normal);
    if (mirrored) SDL_DestroyTexture(mirrored);
  }
};

constexpr int kBandRows = 64;  // rows of an image read from its file per copy into the renderer

// RGBA bytes to the renderer's native 32-bit ARGB words, optionally mirrored left to right.
void ToArgb(const Texture& t, bool mirror, std::vector<std::uint32_t>& out) {
  const int w = t.width(), h = t.height();
  out.resize(std::size_t(w) * std::size_t(h));
  const std::uint8_t* src = t.pixels().data();
  for (int y = 0; y < h; ++y) {
    std::uint32_t* row = out.data() + std::size_t(y) * w;
    const std::uint8_t* s = src + std::size_t(y) * w * 4;
    for (int x = 0; x < w; ++x, s += 4) {
      const std::uint32_t px = (std::uint32_t(s[3]) << 24) | (std::uint32_t(s[0]) << 16) | (std::uint32_t(s[1]) << 8) | s[2];
      row[mirror ? w - 1 - x : x] = px;
    }
  }
}

SDL_Texture* Make(SDL_Renderer* r, const Texture& t, bool mirror, SDL_Texture* existing) {
  SDL_Texture* tex = existing;
  if (!tex) {
    // The GPU takes our RGBA bytes as they are; the software renderer blits its native ARGB
    // words fastest.
    tex = SDL_CreateTexture(r, g_software ? SDL_PIXELFORMAT_ARGB8888 : SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                            t.width(), t.height());
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    // Smooth scaling on the GPU; the software renderer keeps its fast nearest-pixel copies.
    if (!g_software) SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  }
  if (t.decoded()) ++g_uploads;
  int failed = 0;
  if (g_software) {
    static std::vector<std::uint32_t> scratch;
    ToArgb(t, mirror, scratch);
    failed = SDL_UpdateTexture(tex, nullptr, scratch.data(), t.width() * 4);
  } else if (!t.hasPixels() && t.ReadInBands(kBandRows, [&](int y, int rows, const std::uint8_t* rgba) {
               const SDL_Rect band{0, y, t.width(), rows};
               failed |= SDL_UpdateTexture(tex, &band, rgba, t.width() * 4);
             })) {
    // An image not in memory goes in from its file a band at a time: the whole picture is
    // never in memory beside the renderer's copy.
  } else {
    // Straight from the pixels: no copy as big as the image beside them.
    failed = SDL_UpdateTexture(tex, nullptr, t.pixels().data(), t.width() * 4);
  }
  if (failed != 0) {
    if (!existing) SDL_DestroyTexture(tex);
    return nullptr;
  }
  return tex;
}
}  // namespace

std::uint64_t UploadCount() { return g_uploads; }
bool MirrorsByCopy() { return g_software; }

void NewGeneration(bool software) {
  ++g_generation;
  g_software = software;
}

SDL_Texture* Upload(SDL_Renderer* r, const Texture& t, bool mirrored) {
  if (!r || t.width() <= 0 || t.height() <= 0) return nullptr;
  auto* g = static_cast<GpuTexture*>(t.backendCache.get());
  if (!g || g->generation != g_generation) {
    auto fresh = std::make_shared<GpuTexture>();
    fresh->generation = g_generation;
    g = fresh.get();
    t.backendCache = std::move(fresh);
    t.backendVersion = 0;
  }
  const std::uint64_t v = t.version();
  if (g->failedVersion == v) return nullptr;
  if (t.backendVersion != v) {
    SDL_Texture* tex = Make(r, t, false, g->normal);
    if (!tex) {
      g->failedVersion = v;
      Log::Error("Could not upload the image \"" + t.name() + "\" (" + std::to_string(t.width()) + " by " +
                 std::to_string(t.height()) + "): " + SDL_GetError());
      return nullptr;
    }
    g->normal = tex;
    t.backendVersion = v;
    // The renderer has its copy: an image from a file lets its own pixels go. (The software
    // renderer keeps them for the mirrored copies it makes when first needed.)
    if (!g_software) t.ReleasePixels();
  }
  // On the GPU a mirrored picture is the same texture drawn flipped.
  if (!mirrored || !g_software) return g->normal;
  if (!g->mirrored || g->mirroredVersion != v) {
    SDL_Texture* tex = Make(r, t, true, g->mirrored);
    if (!tex) {
      g->failedVersion = v;
      Log::Error("Could not upload the mirrored image \"" + t.name() + "\": " + SDL_GetError());
      return nullptr;
    }
    g->mirrored = tex;
    g->mirroredVersion = v;
  }
  return g->mirrored;
}

void SetTint(SDL_Texture* texture, Color c) {
  SDL_SetTextureColorMod(texture, ToByte(c.r), ToByte(c.g), ToByte(c.b));
  SDL_SetTextureAlphaMod(texture, ToByte(c.a));
}

}  // namespace engine::render_internal
