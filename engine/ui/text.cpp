/*
 * Fills a TextLayout from the text's fields, then draws it tinted or measures with it. Drawing and
 * the caret share layout_, while PreferredSize uses measure_; Prepare must run before either is
 * read. Prepare takes widths in canvas units and sets pixel sizes, so callers convert on the way
 * in or out.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui.h"

namespace engine {
namespace {
TextAlignH AlignH(TextAnchor a) {
  switch (a) {
    case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return TextAlignH::Center;
    case TextAnchor::UpperRight: case TextAnchor::MiddleRight: case TextAnchor::LowerRight: return TextAlignH::Right;
    default: return TextAlignH::Left;
  }
}
TextAlignV AlignV(TextAnchor a) {
  switch (a) {
    case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return TextAlignV::Middle;
    case TextAnchor::LowerLeft: case TextAnchor::LowerCenter: case TextAnchor::LowerRight: return TextAlignV::Bottom;
    default: return TextAlignV::Top;
  }
}
}  // namespace

// A named font file wins over the bold flag, which picks only between the two defaults.
std::string Text::FontFileInUse() const {
  if (!fontFile.empty()) return fontFile;
  return bold ? kDefaultBoldFontFile : kDefaultFontFile;
}

void Text::Prepare(TextLayout& l, float scale, float wrapWidth) {
  if (!(scale > 0)) scale = 1;
  l.SetText(text);
  // A size of 24 at scale 1.5 becomes 36 pixels; the minimum of 1 keeps tiny scales from giving
  // size zero.
  l.SetFontSize(std::max(1, int(std::lround(float(fontSize) * scale))));
  l.SetBold(bold);
  l.SetFontFile(fontFile);
  // Whole pixels, so that a rectangle that does not change never makes the text rasterise.
  l.SetWrapWidth(horizontalOverflow == HorizontalWrapMode::Wrap && wrapWidth > 0 ? std::floor(wrapWidth * scale) : 0);
  l.SetAlignment(AlignH(alignment), AlignV(alignment));
}

Vector2 Text::PreferredSize(float width) {
  const float scale = UI::canvasMapping().scale > 0 ? UI::canvasMapping().scale : 1.f;
  Prepare(measure_, scale, width);
  return measure_.size() / scale;
}

void Text::DrawGraphic(const UIDrawArgs& a) {
  if (text.empty()) return;
  const Color c = DrawColor(a.alpha);
  if (!(c.a > 0)) return;
  Prepare(layout_, a.map.scale, a.canvasRect.width);
  layout_.SetColor(c);
  const bool clip = verticalOverflow == VerticalWrapMode::Truncate;
  // Only the top and bottom should cut, so the clip rectangle reaches 10000 pixels past each side.
  if (clip) a.dc.PushClipRect({a.windowRect.x - 1e4f, a.windowRect.y, a.windowRect.width + 2e4f, a.windowRect.height});
  const float ring = outlineWidth * a.map.scale;
  if (ring > 0 && outlineColor.a > 0) {
    // Eight copies round the text (at least one pixel out, so a thin outline still shows).
    const float d = std::max(1.f, std::round(ring));
    // The outline's alpha is multiplied by the text's, so both fade together. The text colour must
    // be put back before the final draw on top.
    layout_.SetColor({outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * c.a});
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (!dx && !dy) continue;
        Rect r = a.windowRect;
        r.x += float(dx) * d;
        r.y += float(dy) * d;
        a.dc.DrawText(layout_, r, 1.f);
      }
    layout_.SetColor(c);
  }
  a.dc.DrawText(layout_, a.windowRect, 1.f);
  if (clip) a.dc.PopClipRect();
}

Rect Text::CaretRect(std::size_t index, Rect box, float scale) {
  // The box is in pixels and Prepare multiplies by the scale, hence the division.
  Prepare(layout_, scale, box.width / (scale > 0 ? scale : 1.f));
  index = std::min(index, text.size());
  auto font = Font::Get(FontFileInUse(), layout_.fontSize());
  const float lineHeight = font ? float(std::max(1, font->lineHeight())) : float(layout_.fontSize());
  // The search starts at index - 1, so a caret just before a line break stays on that line; index
  // 0 is handled apart because the subtraction would wrap. In "ab\ncd", index 4 gives lineStart 3,
  // lineIndex 1 and the prefix "c".
  const std::size_t lineStart = index == 0 ? 0 : [&] {
    std::size_t nl = text.rfind('\n', index - 1);
    return nl == std::string::npos ? std::size_t(0) : nl + 1;
  }();
  const int lineIndex = int(std::count(text.begin(), text.begin() + long(index), '\n'));
  std::size_t lineEnd = text.find('\n', lineStart);
  if (lineEnd == std::string::npos) lineEnd = text.size();
  const float prefixW = font ? float(font->MeasureWidth(text.substr(lineStart, index - lineStart))) : 0.f;
  const float lineW = font ? float(font->MeasureWidth(text.substr(lineStart, lineEnd - lineStart))) : 0.f;

  // An empty text has no block: place a one-line block by the alignment.
  Rect block = layout_.PlaceIn(box, 1.f);
  if (text.empty()) {
    block.height = lineHeight;
    if (layout_.alignV() == TextAlignV::Top) block.y = box.y + box.height - lineHeight;
    else if (layout_.alignV() == TextAlignV::Middle) block.y = box.y + (box.height - lineHeight) / 2;
  }
  float x = block.x + prefixW;
  // A line narrower than the block is shifted: 120 in a block of 200 moves by 40 when centred and
  // by 80 when right-aligned.
  if (layout_.alignH() == TextAlignH::Center) x += (block.width - lineW) / 2;
  else if (layout_.alignH() == TextAlignH::Right) x += block.width - lineW;
  // Y grows upwards, so each line break before the caret lowers the top by one line height.
  const float top = block.y + block.height - float(lineIndex) * lineHeight;
  return {x, top - lineHeight, std::max(1.f, scale * 2.f), lineHeight};
}

}  // namespace engine
