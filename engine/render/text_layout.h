#pragma once
// TextLayout: laid-out text blocks rasterised into a texture.
//
// A TextLayout rasterises its text once, in white, into its own Texture; it is drawn tinted
// with its colour (DrawContext::DrawText), so changing the colour costs nothing. Text, font,
// size, bold and wrap width changes mark it for one new rasterisation, which happens at the
// next texture()/size() call. An unchanged text therefore costs no rasterising per frame.
//
// Lines break at "\n" and, with a wrap width, between words (a word longer than the width is
// broken between characters). Characters the font lacks are drawn as the replacement glyph
// U+FFFD (or "?" when the font lacks that too); bytes that are not UTF-8 show the same.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/math.h"
#include "engine/render/font.h"
#include "engine/render/texture.h"

namespace engine {

enum class TextAlignH { Left, Center, Right };
enum class TextAlignV { Top, Middle, Bottom };

class TextLayout {
 public:
  TextLayout() = default;
  explicit TextLayout(std::string text, int fontSize = 24) : text_(std::move(text)), fontSize_(fontSize) {}

  // Setters that change the look mark the layout for rasterising only when the value changes.
  void SetText(const std::string& utf8);
  void SetFontSize(int pixels);
  void SetBold(bool bold);
  // "" = the default font (DejaVu Sans, or its bold face when bold).
  void SetFontFile(const std::string& file);
  // Width in pixels at which lines wrap; 0 or less = no wrapping.
  void SetWrapWidth(float pixels);
  void SetColor(Color c) { color_ = c; }
  // The horizontal alignment also lines up the lines of a block (a new rasterisation).
  void SetAlignment(TextAlignH h, TextAlignV v);

  const std::string& text() const { return text_; }
  int fontSize() const { return fontSize_; }
  bool bold() const { return bold_; }
  float wrapWidth() const { return wrapWidth_; }
  Color color() const { return color_; }
  TextAlignH alignH() const { return alignH_; }
  TextAlignV alignV() const { return alignV_; }

  // Size of the laid-out block in pixels (widest line by the lines' total height).
  Vector2 size();
  int lineCount();
  // White text on transparent pixels (nullptr for empty text or a missing font).
  const std::shared_ptr<Texture>& texture();
  // Where the block goes inside `box` (same units as the box, bottom-left origin), by the
  // alignment, when drawn at `scale`.
  Rect PlaceIn(Rect box, float scale = 1.f);

  // How many times this layout has rasterised (tests and benchmarks check it stays put).
  int rasterizeCount() const { return rasterizeCount_; }
  // Every rasterisation of every layout since the program started.
  static long totalRasterizeCount();

 private:
  void Rebuild();
  std::string text_;
  std::string fontFile_;
  int fontSize_ = 24;
  bool bold_ = false;
  float wrapWidth_ = 0;
  Color color_ = Color::White();
  TextAlignH alignH_ = TextAlignH::Left;
  TextAlignV alignV_ = TextAlignV::Top;
  bool dirty_ = true;
  std::shared_ptr<Texture> texture_;
  Vector2 size_;
  int lines_ = 0;
  int rasterizeCount_ = 0;
};

}  // namespace engine
