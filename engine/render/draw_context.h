#pragma once
// What overlays (the UI canvas, debug views, advert cards) draw with, after the world's sprites.
//
// Coordinates: every Rect here is in WINDOW PIXELS with the origin at the BOTTOM-LEFT corner of
// the window and y growing up, exactly like Input::mousePosition(); a Rect's x, y is its
// lower-left corner. The renderer turns them into SDL's top-down pixels.
//
// The UI works on a 1280 by 720 reference canvas. CanvasMapping turns canvas units into window
// pixels: the canvas is scaled uniformly by min(w / 1280, h / 720) and centred, so a window of
// another shape shows bars at its sides or top and bottom (letterboxing).
//
//   Renderer::AddOverlay(100, [](DrawContext& dc) {
//     CanvasMapping m = dc.canvas();
//     dc.FillRect(m.ToWindow(Rect{0, 0, 1280, 40}), Color{0, 0, 0, 0.5f});
//     dc.DrawText(layout, m.ToWindow(Rect{20, 680, 400, 30}), m.scale);
//   });
#include <memory>
#include <vector>

#include "engine/base/math.h"

struct SDL_Renderer;

namespace engine {

class Texture;
class Sprite;
class TextLayout;

// Reference canvas (x, y from its bottom-left corner, y up) to window pixels (bottom-left origin).
struct CanvasMapping {
  static constexpr float kReferenceWidth = 1280.f;
  static constexpr float kReferenceHeight = 720.f;
  float scale = 1;         // window pixels per canvas unit
  Vector2 offset;          // window position of the canvas's lower-left corner
  int windowWidth = 1280, windowHeight = 720;

  static CanvasMapping For(int windowWidth, int windowHeight);
  Vector2 ToWindow(Vector2 canvasPoint) const { return offset + canvasPoint * scale; }
  Vector2 ToCanvas(Vector2 windowPoint) const {
    return scale > 0 ? (windowPoint - offset) / scale : Vector2{};
  }
  Rect ToWindow(Rect r) const {
    Vector2 p = ToWindow(Vector2{r.x, r.y});
    return {p.x, p.y, r.width * scale, r.height * scale};
  }
  Rect ToCanvas(Rect r) const {
    Vector2 p = ToCanvas(Vector2{r.x, r.y});
    return scale > 0 ? Rect{p.x, p.y, r.width / scale, r.height / scale} : Rect{};
  }
  // The canvas's area in window pixels (inside the letterbox bars).
  Rect canvasRect() const { return ToWindow(Rect{0, 0, kReferenceWidth, kReferenceHeight}); }
};

class DrawContext {
 public:
  explicit DrawContext(SDL_Renderer* renderer, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  CanvasMapping canvas() const { return CanvasMapping::For(width_, height_); }

  // A solid rectangle, alpha blended.
  void FillRect(Rect dst, Color color);
  // `source` is in texture pixels measured from the texture's BOTTOM (as Sprite::rect()); an
  // empty source (width or height 0) means the whole texture. The colour multiplies the
  // texture's colours and alpha. flipX mirrors the picture inside `dst`.
  void DrawTexture(const Texture& texture, Rect source, Rect dst, Color color = Color::White(),
                   bool flipX = false);
  // The sprite's rectangle of its texture stretched over `dst` (its pivot plays no part).
  void DrawSprite(const Sprite& sprite, Rect dst, Color color = Color::White(), bool flipX = false);
  // A text layout placed inside `box` by its own alignment (left/centre/right,
  // top/middle/bottom) and drawn in its colour. The layout is measured in its own pixels
  // (font size, wrap width); `scale` stretches it on screen, so a UI text laid out on the
  // reference canvas passes CanvasMapping::scale. Text wider or taller than `box` is not cut:
  // set a clip rectangle for that.
  void DrawText(TextLayout& layout, Rect box, float scale = 1.f);
  // Drawing is limited to the clip rectangle until it is cleared. Push intersects with the
  // clip in force and Pop restores it (nested scroll areas); Set/Clear replace the whole stack.
  void SetClipRect(Rect clip);
  void ClearClipRect();
  void PushClipRect(Rect clip);
  void PopClipRect();

  SDL_Renderer* sdl() const { return renderer_; }

 private:
  void ApplyClip();
  SDL_Renderer* renderer_;
  int width_, height_;
  std::vector<Rect> clips_;
};

}  // namespace engine
