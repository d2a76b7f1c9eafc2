#include "engine/render/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

#include "engine/base/utf8.h"

namespace engine {
namespace {
long g_totalRasterizations = 0;

// What the font can draw: missing glyphs become the replacement glyph, tabs spaces, other
// control characters nothing; line breaks stay.
std::string Drawable(const Font& font, const std::string& text) {
  std::string out;
  out.reserve(text.size());
  // Bytes that are not UTF-8 show as the replacement character, once per broken sequence.
  const std::uint32_t fallback = font.HasGlyph(Utf8::kReplacement) ? Utf8::kReplacement : '?';
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = Utf8::Next(text, i);
    if (cp == Utf8::kInvalid) cp = Utf8::kReplacement;
    if (cp == '\n') { out += '\n'; continue; }
    if (cp == '\t') cp = ' ';
    if (cp < 0x20 || cp == 0x7F) continue;
    if (!font.HasGlyph(cp)) cp = fallback;
    Utf8::Append(out, cp);
  }
  return out;
}

// Lines of one paragraph broken to fit `width` pixels: between words, and inside a word that
// is wider than a whole line.
void Wrap(const Font& font, const std::string& para, float width, std::vector<std::string>& lines) {
  if (width <= 0 || font.MeasureWidth(para) <= width) {
    lines.push_back(para);
    return;
  }
  std::string line;
  std::size_t i = 0;
  while (i < para.size()) {
    std::size_t end = para.find(' ', i);
    if (end == std::string::npos) end = para.size();
    std::string word = para.substr(i, end - i);
    i = end < para.size() ? end + 1 : end;
    std::string candidate = line.empty() ? word : line + " " + word;
    if (font.MeasureWidth(candidate) <= width) {
      line = std::move(candidate);
      continue;
    }
    if (!line.empty()) {
      lines.push_back(line);
      line.clear();
    }
    // The word alone: break it between characters while it is too wide.
    while (!word.empty() && font.MeasureWidth(word) > width) {
      std::size_t cut = 0;
      while (cut < word.size()) {
        std::size_t next = Utf8::NextBoundary(word, cut);
        if (font.MeasureWidth(word.substr(0, next)) > width) break;
        cut = next;
      }
      if (cut == 0) cut = Utf8::NextBoundary(word, 0);  // one character wider than the line: alone
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
    }
    line = std::move(word);
  }
  lines.push_back(line);
}
}  // namespace

void TextLayout::SetText(const std::string& t) {
  if (t == text_) return;
  text_ = t;
  dirty_ = true;
}
void TextLayout::SetFontSize(int px) {
  if (px == fontSize_) return;
  fontSize_ = px;
  dirty_ = true;
}
void TextLayout::SetBold(bool b) {
  if (b == bold_) return;
  bold_ = b;
  dirty_ = true;
}
void TextLayout::SetFontFile(const std::string& f) {
  if (f == fontFile_) return;
  fontFile_ = f;
  dirty_ = true;
}
void TextLayout::SetWrapWidth(float px) {
  if (px <= 0) px = 0;
  if (px == wrapWidth_) return;
  wrapWidth_ = px;
  dirty_ = true;
}

void TextLayout::SetAlignment(TextAlignH h, TextAlignV v) {
  // Lines are placed against each other when rasterised; the block's place in its box is not.
  if (h != alignH_) dirty_ = true;
  alignH_ = h;
  alignV_ = v;
}

Vector2 TextLayout::size() {
  if (dirty_) Rebuild();
  return size_;
}
int TextLayout::lineCount() {
  if (dirty_) Rebuild();
  return lines_;
}
const std::shared_ptr<Texture>& TextLayout::texture() {
  if (dirty_) Rebuild();
  return texture_;
}
long TextLayout::totalRasterizeCount() { return g_totalRasterizations; }

Rect TextLayout::PlaceIn(Rect box, float scale) {
  const Vector2 s = size() * scale;
  float x = box.x, y = box.y;
  switch (alignH_) {
    case TextAlignH::Left: break;
    case TextAlignH::Center: x += (box.width - s.x) / 2; break;
    case TextAlignH::Right: x += box.width - s.x; break;
  }
  switch (alignV_) {
    case TextAlignV::Top: y += box.height - s.y; break;
    case TextAlignV::Middle: y += (box.height - s.y) / 2; break;
    case TextAlignV::Bottom: break;
  }
  return {x, y, s.x, s.y};
}

void TextLayout::Rebuild() {
  dirty_ = false;
  size_ = {};
  lines_ = 0;
  if (text_.empty()) {
    texture_.reset();
    return;
  }
  const std::string file = !fontFile_.empty() ? fontFile_ : bold_ ? kDefaultBoldFontFile : kDefaultFontFile;
  std::shared_ptr<Font> font = Font::Get(file, fontSize_);
  if (!font) {
    texture_.reset();
    return;
  }
  TTF_Font* f = font->handle();
  // A face without a bold file of its own is emboldened by the library.
  TTF_SetFontStyle(f, bold_ && !fontFile_.empty() ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);

  const std::string drawable = Drawable(*font, text_);
  std::vector<std::string> lines;
  for (std::size_t start = 0;;) {
    std::size_t nl = drawable.find('\n', start);
    Wrap(*font, drawable.substr(start, nl == std::string::npos ? std::string::npos : nl - start), wrapWidth_, lines);
    if (nl == std::string::npos) break;
    start = nl + 1;
  }

  ++rasterizeCount_;
  ++g_totalRasterizations;
  const int lineHeight = std::max(1, font->lineHeight());
  std::vector<SDL_Surface*> rendered(lines.size(), nullptr);
  int width = 0;
  const SDL_Color white{255, 255, 255, 255};
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].empty()) continue;
    SDL_Surface* s = TTF_RenderUTF8_Blended(f, lines[i].c_str(), white);
    if (!s) continue;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    rendered[i] = argb;
    if (argb) width = std::max(width, argb->w);
  }
  const int height = lineHeight * int(lines.size());
  lines_ = int(lines.size());
  size_ = {float(width), float(height)};
  if (width == 0 || height == 0) {
    for (SDL_Surface* s : rendered) SDL_FreeSurface(s);
    texture_.reset();
    return;
  }
  // White pixels whose alpha is the glyph coverage; the colour comes from the tint.
  std::vector<std::uint8_t> rgba(std::size_t(width) * std::size_t(height) * 4, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    SDL_Surface* s = rendered[i];
    if (!s) continue;
    int x0 = 0;
    if (alignH_ == TextAlignH::Center) x0 = (width - s->w) / 2;
    else if (alignH_ == TextAlignH::Right) x0 = width - s->w;
    const int y0 = int(i) * lineHeight;
    SDL_LockSurface(s);
    const int rows = std::min(s->h, height - y0);
    for (int y = 0; y < rows; ++y) {
      const auto* src = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + std::size_t(y) * s->pitch);
      std::uint8_t* dst = rgba.data() + (std::size_t(y0 + y) * width + x0) * 4;
      for (int x = 0; x < s->w; ++x) {
        dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
        dst[x * 4 + 3] = std::uint8_t(src[x] >> 24);
      }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }
  // Rewrite the pixels in place when nobody else holds this texture (a copied layout shares it).
  if (texture_ && texture_.use_count() == 1 && texture_->width() == width && texture_->height() == height)
    texture_->Update(rgba.data());
  else texture_ = std::make_shared<Texture>(width, height, std::move(rgba), "text");
}

}  // namespace engine
