#pragma once
// Text: a string drawn in the element's rectangle with a font size (canvas units), colour,
// alignment and wrapping, and optionally an outline that keeps it readable over any picture.
//
// The text is laid out and rasterised by a TextLayout at the window's scale, so it stays sharp
// in any window; a text whose string, size and rectangle do not change is never rasterised
// again (colour changes cost nothing either). Lines break at "\n" and, with wrapping on, at the
// rectangle's width.
#include <string>

#include "engine/render/text_layout.h"
#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
enum class HorizontalWrapMode { Wrap, Overflow };
// Truncate cuts what goes past the rectangle's top or bottom; Overflow draws it.
enum class VerticalWrapMode { Truncate, Overflow };

class Text : public Graphic {
 public:
  std::string text;
  int fontSize = 24;
  bool bold = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;
  // "" = the UI font (DejaVu Sans).
  std::string fontFile;
  // An outline of `outlineWidth` canvas units round every glyph (0: none), drawn in
  // `outlineColor` (its alpha times the text's) under the text. It costs no rasterising: the
  // same glyphs are drawn tinted round the text.
  float outlineWidth = 0;
  Color outlineColor = Color::Black();

  // Size of the laid-out text in canvas units when wrapped at `width` canvas units (the
  // layout groups' preferred size); width <= 0 measures without wrapping.
  Vector2 PreferredSize(float width);

  // The caret before byte `index` of `text`, in window pixels, for a text drawn in
  // `windowRect` at the current scale (follows "\n" line breaks; input fields do not wrap).
  Rect CaretRect(std::size_t index, Rect windowRect, float scale);

  // The layout as last prepared for drawing (tests and benchmarks count its rasterisations).
  TextLayout& layout() { return layout_; }

  void DrawGraphic(const UIDrawArgs& args) override;

 private:
  // Brings the layout up to date with the fields for this scale and wrap width (canvas units).
  void Prepare(TextLayout& layout, float scale, float wrapWidth);
  std::string FontFileInUse() const;
  TextLayout layout_;
  // Measuring (layout groups) has its own layout, so that neither rasterises again while
  // nothing changes.
  TextLayout measure_;
};

}  // namespace engine
