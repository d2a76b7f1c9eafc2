/*
 * Draws rectangles, textures, sprites and text through SDL, in window pixels that count from the
 * bottom-left corner. Sprites and text work out their target rectangle and end in DrawTexture,
 * which turns both source and target into SDL's top-down coordinates. Clip rectangles form a stack
 * whose top is the one in force, and each change to it goes through ApplyClip.
 */
#include "engine/render/draw_context.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/render/render_internal.h"
#include "engine/render/sprite.h"
#include "engine/render/text_layout.h"
#include "engine/render/texture.h"

namespace engine {
using render_internal::ToByte;

CanvasMapping CanvasMapping::For(int w, int h) {
  CanvasMapping m;
  m.windowWidth = w;
  m.windowHeight = h;
  // The smaller ratio fits the whole reference area into the window, and the offset shares the
  // spare space equally between both sides. A window twice as wide as the reference but just as
  // tall keeps scale 1, with half a reference width free on either side.
  m.scale = std::max(0.f, std::min(float(w) / kReferenceWidth, float(h) / kReferenceHeight));
  m.offset = {(float(w) - kReferenceWidth * m.scale) / 2.f, (float(h) - kReferenceHeight * m.scale) / 2.f};
  return m;
}

DrawContext::DrawContext(SDL_Renderer* renderer, int width, int height)
    : renderer_(renderer), width_(width), height_(height) {}

namespace {
// Window pixels, bottom-up, to SDL's top-down pixels.
SDL_FRect ToSdl(Rect r, int height) { return {r.x, float(height) - r.y - r.height, r.width, r.height}; }
}  // namespace

void DrawContext::FillRect(Rect dst, Color c) {
  // Written as !(c.a > 0) so that a NaN alpha is turned away too.
  if (!renderer_ || !(c.a > 0) || dst.width <= 0 || dst.height <= 0) return;
  // An opaque rectangle is written, not blended: the same pixels, without reading the ones below.
  const auto alpha = ToByte(c.a);
  SDL_SetRenderDrawBlendMode(renderer_, alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(c.r), ToByte(c.g), ToByte(c.b), alpha);
  const SDL_FRect r = ToSdl(dst, height_);
  SDL_RenderFillRectF(renderer_, &r);
}

void DrawContext::DrawTexture(const Texture& texture, Rect source, Rect dst, Color color, bool flipX) {
  if (!renderer_ || !(color.a > 0) || dst.width <= 0 || dst.height <= 0) return;
  SDL_Texture* gpu = render_internal::Upload(renderer_, texture, flipX);
  if (!gpu) return;
  // An empty source stands for the whole texture; DrawText relies on this.
  if (source.width <= 0 || source.height <= 0) source = {0, 0, float(texture.width()), float(texture.height())};
  // Source rectangles count from the bottom as well: in a texture 100 high, y 10 with height 30
  // starts at row 60 from the top.
  SDL_Rect s{int(std::lround(source.x)), int(std::lround(float(texture.height()) - source.y - source.height)),
             int(std::lround(source.width)), int(std::lround(source.height))};
  const bool flipByCopy = flipX && render_internal::MirrorsByCopy();
  // Here the texture from Upload is drawn without an SDL flip, so the source has to be taken from
  // the mirrored place: x 10, width 20 in a texture 100 wide becomes x 70.
  if (flipByCopy) s.x = texture.width() - s.x - s.w;
  render_internal::SetTint(gpu, color);
  const SDL_FRect d = ToSdl(dst, height_);
  if (flipX && !flipByCopy) SDL_RenderCopyExF(renderer_, gpu, &s, &d, 0, nullptr, SDL_FLIP_HORIZONTAL);
  else SDL_RenderCopyF(renderer_, gpu, &s, &d);
}

void DrawContext::DrawSprite(const Sprite& sprite, Rect dst, Color color, bool flipX) {
  if (!sprite.texture()) return;
  // `dst` holds the whole frame; a trimmed sprite's pixels fill only their part of it.
  const Sprite::Padding pad = sprite.padding();
  if (pad.left == 0 && pad.right == 0 && pad.top == 0 && pad.bottom == 0) {
    DrawTexture(*sprite.texture(), sprite.rect(), dst, color, flipX);
    return;
  }
  const Rect r = sprite.rect();
  const float fw = r.width + pad.left + pad.right, fh = r.height + pad.bottom + pad.top;
  if (!(fw > 0) || !(fh > 0)) return;
  const float sx = dst.width / fw, sy = dst.height / fh;
  // Flipping swaps the side paddings. With a rect 80 wide, padding 10 left and 30 right, and dst
  // 240 wide, the frame is 120 and sx is 2: the pixels start 20 in, or 60 in when flipped, and are
  // 160 wide.
  const Rect part{dst.x + (flipX ? pad.right : pad.left) * sx, dst.y + pad.bottom * sy, r.width * sx, r.height * sy};
  DrawTexture(*sprite.texture(), r, part, color, flipX);
}

void DrawContext::DrawText(TextLayout& layout, Rect box, float scale) {
  const std::shared_ptr<Texture>& tex = layout.texture();
  if (!tex) return;
  Rect dst = layout.PlaceIn(box, scale);
  // Whole pixels keep glyph edges sharp.
  dst.x = std::round(dst.x);
  dst.y = std::round(dst.y);
  // At scale 1 the target takes the texture's exact size, so the text is copied pixel for pixel
  // and not resampled.
  if (scale == 1.f) {
    dst.width = float(tex->width());
    dst.height = float(tex->height());
  }
  DrawTexture(*tex, Rect{}, dst, layout.color());
}

void DrawContext::ApplyClip() {
  if (!renderer_) return;
  if (clips_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const Rect c = clips_.back();
  // Edges are rounded outwards so that partly covered pixels stay visible: x from 10.5 to 20.2
  // clips from 10 to 21.
  const int x0 = int(std::floor(c.x)), x1 = int(std::ceil(c.x + c.width));
  const int top = int(std::floor(float(height_) - c.y - c.height)), bottom = int(std::ceil(float(height_) - c.y));
  SDL_Rect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Replaces the whole stack, so a later PopClipRect leaves no clip instead of bringing back an
// earlier one.
void DrawContext::SetClipRect(Rect clip) {
  clips_.clear();
  clips_.push_back(clip);
  ApplyClip();
}

void DrawContext::ClearClipRect() {
  clips_.clear();
  ApplyClip();
}

void DrawContext::PushClipRect(Rect clip) {
  if (!clips_.empty()) {
    const Rect& o = clips_.back();
    const float x0 = std::max(o.x, clip.x), y0 = std::max(o.y, clip.y);
    const float x1 = std::min(o.x + o.width, clip.x + clip.width), y1 = std::min(o.y + o.height, clip.y + clip.height);
    // The overlap is what gets stored, so the top entry alone already respects all those below.
    // Spans 0 to 100 and 80 to 150 leave x 80, width 20; rectangles that do not meet get size 0,
    // not a negative one.
    clip = {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  clips_.push_back(clip);
  ApplyClip();
}

// Brings back the rectangle pushed before, or turns clipping off when none is left. An extra pop
// on an empty stack does no harm.
void DrawContext::PopClipRect() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

}  // namespace engine
