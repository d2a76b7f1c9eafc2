#include "engine/render/text_layout.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {
constexpr std::uint32_t kReplacement = 0xFFFD;
long g_totalRasterizations = 0;

// Next code point of UTF-8 text. A malformed or cut-short sequence gives one replacement
// character and resumes at the first byte that cannot belong to it, so broken text still
// shows where it is broken.
std::uint32_t NextCodepoint(const std::string& s, std::size_t& i) {
  const std::uint8_t c = std::uint8_t(s[i]);
  int extra;
  std::uint32_t cp;
  if (c < 0x80) { ++i; return c; }
  if ((c & 0xE0) == 0xC0) { extra = 1; cp = c & 0x1F; }
  else if ((c & 0xF0) == 0xE0) { extra = 2; cp = c & 0x0F; }
  else if ((c & 0xF8) == 0xF0) { extra = 3; cp = c & 0x07; }
  else { ++i; return kReplacement; }  // a stray continuation byte or an impossible one
  std::size_t k = i + 1;
  for (int n = 0; n < extra; ++n, ++k) {
    if (k >= s.size() || (std::uint8_t(s[k]) & 0xC0) != 0x80) { i = k; return kReplacement; }
    cp = (cp << 6) | (std::uint8_t(s[k]) & 0x3F);
  }
  i = k;
  static constexpr std::uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
  if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
  return cp;
}

void AppendUtf8(std::string& out, std::uint32_t cp) {
  if (cp < 0x80) out += char(cp);
  else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
  else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F));
  }
}

// What the font can draw: missing glyphs become the replacement glyph, tabs spaces, other
// control characters nothing; line breaks stay.
std::string Drawable(const Font& font, const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const std::uint32_t fallback = font.HasGlyph(kReplacement) ? kReplacement : '?';
  for (std::size_t i = 0; i < text.size();) {
    std::uint32_t cp = NextCodepoint(text, i);
    if (cp == '\n') { out += '\n'; continue; }
    if (cp == '\t') cp = ' ';
    if (cp < 0x20 || cp == 0x7F) continue;
    if (!font.HasGlyph(cp)) cp = fallback;
    AppendUtf8(out, cp);
  }
  return out;
}

// Byte length of the first code point of s at i (the text is valid UTF-8 by now).
std::size_t CharLength(const std::string& s, std::size_t i) {
  const std::uint8_t c = std::uint8_t(s[i]);
  return c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : 4;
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
        std::size_t next = cut + CharLength(word, cut);
        if (font.MeasureWidth(word.substr(0, next)) > width) break;
        cut = next;
      }
      if (cut == 0) cut = CharLength(word, 0);  // one character wider than the line: alone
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
