/*
 * Opens SDL_ttf fonts on demand and measures text with them. A request looks among the open fonts,
 * then among the remembered failures, and only after both miss does it start SDL_ttf and touch the
 * disk. The cache keeps one shared reference per font, so a font is closed when the cache and its
 * last outside holder have both let go.
 */
#include "engine/render/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "engine/io/files.h"
#include "engine/platform/log.h"

namespace engine {
namespace {

struct FontCache {
  std::map<std::pair<std::string, int>, std::shared_ptr<Font>> fonts;
  std::set<std::pair<std::string, int>> failed;
};
FontCache& Cache() {
  static FontCache c;
  return c;
}

}  // namespace

Font::Font(TTF_Font* font, std::string file, int size) : font_(font), file_(std::move(file)), size_(size) {}
Font::~Font() {
  // A font may still be held when SDL_ttf has already been shut down; closing it then is not
  // allowed, so it is skipped.
  if (font_ && TTF_WasInit()) TTF_CloseFont(font_);
}

std::shared_ptr<Font> Font::Get(const std::string& file, int pixelSize) {
  // Clamped before the key is built, so sizes 0 and -5 both share the entry of size 1.
  pixelSize = std::clamp(pixelSize, 1, 1024);
  auto key = std::make_pair(file, pixelSize);
  auto& cache = Cache();
  if (auto it = cache.fonts.find(key); it != cache.fonts.end()) return it->second;
  if (cache.failed.count(key)) return nullptr;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    Log::Error(std::string("Could not start the font library: ") + TTF_GetError());
    cache.failed.insert(key);
    return nullptr;
  }
  if (!Files::IsFile(file)) {
    Log::Error("Could not open the font \"" + file + "\": the file does not exist");
    cache.failed.insert(key);
    return nullptr;
  }
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  if (!f) {
    Log::Error("Could not open the font \"" + file + "\": " + TTF_GetError());
    cache.failed.insert(key);
    return nullptr;
  }
  auto font = std::make_shared<Font>(f, file, pixelSize);
  cache.fonts[key] = font;
  return font;
}

void Font::ClearCache() {
  // Fonts held elsewhere stay open, and a later Get opens a second copy under the same key.
  Cache().fonts.clear();
  Cache().failed.clear();
}

int Font::lineHeight() const { return TTF_FontLineSkip(font_); }
bool Font::HasGlyph(std::uint32_t cp) const { return TTF_GlyphIsProvided32(font_, cp) != 0; }
int Font::MeasureWidth(const std::string& utf8) const {
  if (utf8.empty()) return 0;
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
  return w;
}

}  // namespace engine
