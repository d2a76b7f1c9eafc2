#pragma once
// Font: the fonts of the text drawing, opened once per (file, pixel size) and shared. A file
// that fails to open is logged once and not tried again (until ClearCache).
#include <cstdint>
#include <memory>
#include <string>

typedef struct _TTF_Font TTF_Font;

namespace engine {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Font {
 public:
  // Shared font of this file at this pixel size; nullptr (and a logged error naming the file
  // and why) when the file is missing or not a font. Failures are remembered, not retried
  // every frame.
  static std::shared_ptr<Font> Get(const std::string& file, int pixelSize);
  static void ClearCache();

  explicit Font(TTF_Font* font, std::string file, int size);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  TTF_Font* handle() const { return font_; }
  const std::string& file() const { return file_; }
  int size() const { return size_; }
  int lineHeight() const;
  bool HasGlyph(std::uint32_t codepoint) const;
  // Width in pixels of one line of UTF-8 text.
  int MeasureWidth(const std::string& utf8) const;

 private:
  TTF_Font* font_;
  std::string file_;
  int size_;
};

}  // namespace engine
